/*
 * Pins the exact text the decimal, float and date formatters give for a pattern, with a comma
 * before the decimals and a dot between thousands. A parameterised suite feeds decimal strings to
 * FormatDecimal, while plain tests feed doubles to FormatFloat and date-times to FormatDateTime.
 * Expectations are literals and the tests share no data, but one of them swaps Qt's process-wide
 * default locale and has to put it back.
 */
#include "sql/Format.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace sql;

namespace {

struct FloatCase {
    const char* pattern;
    // Kept as text so the formatter gets the exact decimal: 999.995 is a true tie here, which a
    // double could not hold.
    const char* value;
    const char* expected;
};

class FormatDecimalTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FormatDecimalTest, WritesPtBr) {
    const FloatCase& c = GetParam();
    EXPECT_EQ(FormatDecimal(QString::fromUtf8(c.pattern), QString::fromLatin1(c.value)).toStdString(), c.expected)
        << c.pattern << " " << c.value;
}

// Semicolons split a pattern into positive, negative and zero sections. -0.004 rounds to zero and
// loses its sign, while the tie -0.005 moves away from zero and keeps it.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatDecimalTest,
    ::testing::Values(FloatCase{"#,0.00", "1234567.891", "1.234.567,89"}, FloatCase{"#,0.00", "0", "0,00"},
                      FloatCase{"#,0.00", "999.995", "1.000,00"}, FloatCase{"#,0.00", "-0.004", "0,00"},
                      FloatCase{"#,##0.00", "-0.005", "-0,01"}, FloatCase{",0.00;-,0.00", "-1234.5", "-1.234,50"},
                      FloatCase{",0.00", "12", "12,00"}, FloatCase{"0.00;-0.00", "-7.1", "-7,10"},
                      FloatCase{"##0.00", "5", "5,00"}, FloatCase{"###,000", "5", "005"},
                      FloatCase{"###,000", "1234", "1.234"}, FloatCase{",0.000", "1.2345", "1,235"},
                      FloatCase{",0.000000", "0.1", "0,100000"}, FloatCase{"0##", "7", "007"},
                      FloatCase{"#.##", "0.5", ",5"}, FloatCase{"0.##", "2.10", "2,1"},
                      FloatCase{"R$ #,##0.00", "1234.5", "R$ 1.234,50"},
                      FloatCase{"###############0.00", "1234.565", "1234,57"},
                      FloatCase{"###,###0.00", "1234567.5", "1.234.567,50"},
                      FloatCase{"0.00;(0.00);zero", "0", "zero"}, FloatCase{"0.00;(0.00);zero", "-2", "(2,00)"},
                      FloatCase{"\"R$ \"#,##0.00;-\"R$ \"#,##0.00", "-3", "-R$ 3,00"},
                      FloatCase{",0;-,0", "-12345", "-12.345"}, FloatCase{"", "0.10", "0,1"},
                      FloatCase{"", "-12.500", "-12,5"}, FloatCase{"#,0.00", "NaN", "NaN"}));

TEST(FormatFloatTest, RoundsTheDecimalFormHalfAwayFromZero) {
    // The double nearest 2.675 lies slightly below it, so rounding the binary value would give
    // 2,67.
    EXPECT_EQ(FormatFloat("#,0.00", 2.675), "2,68");
    EXPECT_EQ(FormatFloat("#,0.00", -2.675), "-2,68");
    EXPECT_EQ(FormatFloat("#,0.00", 1e15), "1.000.000.000.000.000,00");
    EXPECT_EQ(FormatFloat("", 0.1), "0,1");
}

TEST(FormatFloatTest, IgnoresTheMachineLocale) {
    const QLocale saved;
    // US English swaps the two separators, so any use of the default locale would show in the
    // results.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatFloat("#,0.00", 1234.5), "1.234,50");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "05/03/2024");
    QLocale::setDefault(saved);
}

TEST(FormatDateTimeTest, Patterns) {
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", t), "05/03/2024");
    EXPECT_EQ(FormatDateTime("d/m/yy", t), "5/3/24");
    // With no hour before it, mm is the month.
    EXPECT_EQ(FormatDateTime("mm/yyyy", t), "03/2024");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", t), "14:07:09");
    EXPECT_EQ(FormatDateTime("hh:mm", t), "14:07");  // minutes right after the hour
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:mm:ss.zzz", t), "05/03/2024 14:07:09.045");
    EXPECT_EQ(FormatDateTime("d 'de' mmmm 'de' yyyy", t), QString::fromUtf8("5 de março de 2024"));
    EXPECT_EQ(FormatDateTime("ddd", t), "ter");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", QDateTime()), "");
}

}  // namespace
