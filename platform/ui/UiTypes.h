#pragma once

#include <QColor>
#include <QKeyCombination>
#include <Qt>

#include <cstdint>

// Value types shared by the widget kit: colours, modal results, key codes,
// cursors and the enumerations of form and control properties. Numbers and
// names follow the class library the business windows were written for, so
// code such as `if (MessageDlg(...) == mrYes)` reads as it always has.

// A colour: a literal 0x00BBGGRR value, or a system colour (high byte 0xFF)
// that follows the desktop's palette.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

inline constexpr TColor clScrollBar = 0xFF000000;
inline constexpr TColor clBackground = 0xFF000001;
inline constexpr TColor clActiveCaption = 0xFF000002;
inline constexpr TColor clInactiveCaption = 0xFF000003;
inline constexpr TColor clMenu = 0xFF000004;
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowFrame = 0xFF000006;
inline constexpr TColor clMenuText = 0xFF000007;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clCaptionText = 0xFF000009;
inline constexpr TColor clHighlight = 0xFF00000D;
inline constexpr TColor clHighlightText = 0xFF00000E;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnShadow = 0xFF000010;
inline constexpr TColor clGrayText = 0xFF000011;
inline constexpr TColor clBtnText = 0xFF000012;
inline constexpr TColor clBtnHighlight = 0xFF000014;
inline constexpr TColor clInfoText = 0xFF000017;
inline constexpr TColor clInfoBk = 0xFF000018;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clNone = 0x1FFFFFFF;

// The colour a TColor shows on screen (system colours as the classic desktop
// draws them; clDefault and clNone give an invalid QColor).
QColor ToQColor(TColor color);
TColor FromQColor(const QColor &color);

// Modal results; the Windows message-box answers (IDOK...) share the numbers.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;
inline constexpr int mrClose = 11;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter, poOwnerFormCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// Keys: OnKeyDown and OnKeyUp receive Qt key codes (Enter on the keypad is
// reported as VK_RETURN); setting the key to 0 swallows it.
inline constexpr int VK_BACK = Qt::Key_Backspace;
inline constexpr int VK_TAB = Qt::Key_Tab;
inline constexpr int VK_RETURN = Qt::Key_Return;
inline constexpr int VK_ESCAPE = Qt::Key_Escape;
inline constexpr int VK_SPACE = Qt::Key_Space;
inline constexpr int VK_PRIOR = Qt::Key_PageUp;
inline constexpr int VK_NEXT = Qt::Key_PageDown;
inline constexpr int VK_END = Qt::Key_End;
inline constexpr int VK_HOME = Qt::Key_Home;
inline constexpr int VK_LEFT = Qt::Key_Left;
inline constexpr int VK_UP = Qt::Key_Up;
inline constexpr int VK_RIGHT = Qt::Key_Right;
inline constexpr int VK_DOWN = Qt::Key_Down;
inline constexpr int VK_INSERT = Qt::Key_Insert;
inline constexpr int VK_DELETE = Qt::Key_Delete;
inline constexpr int VK_F1 = Qt::Key_F1;
inline constexpr int VK_F2 = Qt::Key_F2;
inline constexpr int VK_F3 = Qt::Key_F3;
inline constexpr int VK_F4 = Qt::Key_F4;
inline constexpr int VK_F5 = Qt::Key_F5;

using TShiftState = Qt::KeyboardModifiers;
inline constexpr Qt::KeyboardModifier ssShift = Qt::ShiftModifier;
inline constexpr Qt::KeyboardModifier ssCtrl = Qt::ControlModifier;
inline constexpr Qt::KeyboardModifier ssAlt = Qt::AltModifier;

// A menu shortcut: a key with its modifiers; 0 is none.
using TShortCut = int;
TShortCut ShortCut(int key, TShiftState shift = Qt::NoModifier);
// "Esc", "Ins", "Alt+Enter", "Ctrl+Del", "F3"...; 0 for an empty or unknown text.
TShortCut TextToShortCut(const QString &text);
QString ShortCutToText(TShortCut shortCut);

// Cursors of Screen.Cursor.
enum TCursor {
    crDefault = 0,
    crArrow = -2,
    crIBeam = -4,
    crHourGlass = -11,
    crSQLWait = -17,
    crHandPoint = -21
};
