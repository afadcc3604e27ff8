/*
 * Pins down how TStringList splits and joins text, looks up NAME=value lines, reports changes and
 * treats bad indexes. Each test builds its own list, and the steps inside a test build on each
 * other, so their order matters.
 */
#include "TStrings.h"

#include <gtest/gtest.h>

namespace {

TEST(TStrings, TextJoinsWithCrLfAndSplitsAnyBreak)
{
    TStringList list;
    list.Add(QStringLiteral("SELECT *"));
    list.Add(QStringLiteral("FROM DUAL"));
    EXPECT_EQ(list.Text(), QStringLiteral("SELECT *\r\nFROM DUAL\r\n"));

    // LF, CR LF and CR each part two lines; the closing CR LF ends "d" and adds no fifth line.
    list.SetText(QStringLiteral("a\nb\r\nc\rd\r\n"));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[3], QStringLiteral("d"));
    list.SetText(QStringLiteral("a\n\nb"));
    EXPECT_EQ(list.Count(), 3) << "an empty line in the middle is a line";
    list.SetText(QStringLiteral("a\r\r\n\n"));
    EXPECT_EQ(list.Count(), 3) << "a lone CR, a CR LF and a LF each end a line, the last ending the text";
    EXPECT_EQ(list[2], QString());
    list.SetText(QString());
    EXPECT_EQ(list.Count(), 0);
}

TEST(TStrings, ValuesByNameIgnoreCase)
{
    TStringList params;
    params.SetText(QStringLiteral("USER NAME=VENDAS\r\nLANGUAGE=2\r\nNOVALUE\r\nEMPTY="));
    EXPECT_EQ(params.Values(QStringLiteral("language")), QStringLiteral("2"));
    EXPECT_EQ(params.Values(QStringLiteral("MISSING")), QString());
    EXPECT_EQ(params.Values(QStringLiteral("NOVALUE")), QString()) << "a line without = has no name";
    // The index is the line's position in the whole list, so the nameless line before it counts
    // too.
    EXPECT_EQ(params.IndexOfName(QStringLiteral("empty")), 3);

    params.SetValues(QStringLiteral("user name"), QStringLiteral("SUPERVISOR"));
    // The line takes the caller's spelling of the name, although the lookup ignored case.
    EXPECT_EQ(params[0], QStringLiteral("user name=SUPERVISOR")) << "replaced in place";
    params.SetValues(QStringLiteral("PASSWORD"), QStringLiteral("x=y"));
    EXPECT_EQ(params.Values(QStringLiteral("PASSWORD")), QStringLiteral("x=y")) << "the value may hold =";
    params.SetValues(QStringLiteral("LANGUAGE"), QString());
    EXPECT_EQ(params.IndexOfName(QStringLiteral("LANGUAGE")), -1) << "an empty value removes the line";
}

TEST(TStrings, OnChangeOncePerUpdateBracket)
{
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TStrings *) { ++changes; };
    list.Add(QStringLiteral("a"));
    EXPECT_EQ(changes, 1);
    list.BeginUpdate();
    list.Add(QStringLiteral("b"));
    list.SetStrings(0, QStringLiteral("c"));
    // Still 1: both changes inside the bracket are held back until EndUpdate reports them as one.
    EXPECT_EQ(changes, 1);
    list.EndUpdate();
    EXPECT_EQ(changes, 2);
    list.Clear();
    list.Clear();
    EXPECT_EQ(changes, 3) << "clearing an empty list changes nothing";
}

TEST(TStrings, IndexOfIgnoresCaseAndBadIndexRaises)
{
    TStringList list;
    list.Add(QStringLiteral("/* Clausula WHERE */"));
    EXPECT_EQ(list.IndexOf(QStringLiteral("/* CLAUSULA where */")), 0);
    EXPECT_EQ(list.IndexOf(QStringLiteral("x")), -1);
    // The list holds one line, so index 1 is the first one past the end.
    EXPECT_ANY_THROW(list[1]);
    EXPECT_ANY_THROW(list.Delete(-1));
}

} // namespace
