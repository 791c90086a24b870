/*
 * Checks the text conversions of the screens in both directions: numbers and dates to text, and
 * typed text back to values. Number formats run as a table through one parameterized test, while
 * decimal text, dates and parsing have tests of their own. The expected texts use a dot for
 * thousands, a comma for decimals and day/month/year. The date test changes the process-wide
 * default locale and puts the system one back at its end, so the others do not run under it.
 */
#include "ui/Formats.h"

#include <gtest/gtest.h>

using namespace ui;

struct FloatCase {
    const char* format;
    double value;
    const char* expected;
};

class FormatFloatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FormatFloatTest, FormatsLikeTheScreens)
{
    const auto& c = GetParam();
    // Compared as UTF-8 bytes, the encoding in which the format is also read.
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value).toStdString(), c.expected);
}

// Semicolons split a format into sections for positive, negative and zero values, so 0 under the
// three-part format gives the literal "zero". A # digit is left out when not needed (1.5 gives
// "1,5"), while 0 pads (7 gives "007"). The double nearest to 2.675 lies slightly below it, so
// rounding its exact binary value would give 2,67.
INSTANTIATE_TEST_SUITE_P(Formats, FormatFloatTest,
                         ::testing::Values(FloatCase{"#,0.00", 1234567.891, "1.234.567,89"},
                                           FloatCase{"#,0.00", 0, "0,00"},
                                           FloatCase{"#,0.00", -0.004, "0,00"},  // no "-0,00"
                                           FloatCase{"#,0.00", -1234.5, "-1.234,50"},
                                           FloatCase{"#,0.00", 2.675, "2,68"},  // half away from zero
                                           FloatCase{",0.00;-,0.00", -10, "-10,00"},
                                           FloatCase{",0.00;-,0.00", 1000, "1.000,00"},
                                           FloatCase{"Total:,0", 1234, "Total:1.234"},
                                           FloatCase{"0.##", 1.5, "1,5"},
                                           FloatCase{"000", 7, "007"},
                                           FloatCase{"#,0.00;(#,0.00);zero", 0, "zero"},
                                           FloatCase{"\"R$ \"#,0.00", 12.3, "R$ 12,30"}));

TEST(Formats, DecimalTextFormatsWithoutBinaryError)
{
    EXPECT_EQ(FormatDecimal(QStringLiteral("#,0.00"), QStringLiteral("1234.565")), QStringLiteral("1.234,57"));
    // Seventeen significant digits are more than a double reliably keeps, so the value has to stay
    // decimal text; rounding up the last 5 carries through every nine.
    EXPECT_EQ(FormatDecimal(QStringLiteral("#,0.00"), QStringLiteral("99999999999999.995")), QStringLiteral("100.000.000.000.000,00"));
}

TEST(Formats, DatesAreDayMonthYearWhateverTheLocale)
{
    // A month-first locale, so that a function following the default would give 03/05/2024 and
    // fail.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(DateToStr(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), QStringLiteral("05/03/2024 14:07:09"));
    // A time of exactly midnight is left out of the text.
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), QStringLiteral("05/03/2024"));
    // Here mm means the month; in Qt's own format strings it would be minutes.
    EXPECT_EQ(FormatDateTime(QStringLiteral("mm/yyyy"), QDateTime(QDate(2024, 3, 5), QTime())), QStringLiteral("03/2024"));
    EXPECT_EQ(DisplayText(QVariant(1234.5)), QStringLiteral("1234,5"));
    QLocale::setDefault(QLocale::system());
}

TEST(Formats, ReadsTypedDatesAndNumbers)
{
    EXPECT_EQ(StrToDate(QStringLiteral("15/03/2024")), QDate(2024, 3, 15));
    EXPECT_EQ(StrToDate(QStringLiteral("1/3/2024")), QDate(2024, 3, 1));
    // The shape is right but the day does not exist, so the result is empty; it is not moved on
    // into March.
    EXPECT_FALSE(StrToDate(QStringLiteral("31/02/2024")));
    EXPECT_FALSE(StrToDate(QStringLiteral("2024-03-15")));
    EXPECT_FALSE(StrToDate(QStringLiteral("15/03/24")));
    // With both marks present the dot groups thousands and the comma starts the decimals. A lone
    // dot, as in the next case, is the decimal mark: 12.5 and not 125.
    EXPECT_DOUBLE_EQ(*StrToFloat(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(*StrToFloat(QStringLiteral("12.5")), 12.5);
    EXPECT_FALSE(StrToFloat(QStringLiteral("abc")));
}
