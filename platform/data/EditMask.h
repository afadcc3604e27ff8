#pragma once

#include <QString>

// Edit masks in the class library's notation ("99.999.999/9999-99;0;_"):
// the mask, then whether the stored text keeps the literals (0: it holds
// only what was typed into the mask's places; 1, or nothing: the literals
// too), then the blank shown for an empty place.
//
// Places: 0 and 9 (digit), # (digit or sign), L and l (letter), A and a
// (letter or digit), C and c (any character). > and < turn what follows
// to upper or lower case, <> back to as typed; ! changes only how blanks
// are trimmed as the user types. \ makes the next character a literal, _
// is a space; every other character is a literal.

// The text as the mask shows it: the stored text put into the mask's places
// and its literals in between. An empty text shows empty; a place the text
// does not reach shows the blank.
QString FormatMaskText(const QString &editMask, const QString &text);
