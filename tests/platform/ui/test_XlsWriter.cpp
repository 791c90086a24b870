#include "SpreadsheetReaders.h"

#include "ui/XlsWriter.h"

#include <gtest/gtest.h>

using namespace ui;

TEST(XlsWriter, TextsNumbersAndDatesReadBack)
{
    XlsWriter w(QStringLiteral("Plan1"));
    const int bold = w.Style(QString(), true);
    const int money = w.Style(QStringLiteral("#,##0.00"));
    const int date = w.Style(QStringLiteral("dd/mm/yyyy"));
    w.WriteString(0, 0, QStringLiteral("Descrição"), bold);
    w.WriteString(0, 1, QStringLiteral("Valor"), bold);
    w.WriteString(1, 0, QStringLiteral("Ação é ção"));
    w.WriteNumber(1, 1, -1234.56, money);
    w.WriteDateTime(1, 2, QDateTime(QDate(2024, 3, 15), QTime(0, 0)), date);
    w.WriteString(2, 0, QStringLiteral("Ação é ção"));  // shared with row 1
    w.SetColumnWidth(0, 30);
    const auto book = readers::ReadXls(w.Bytes());
    EXPECT_EQ(book.sheetName, QStringLiteral("Plan1"));
    EXPECT_TRUE(book.at(0, 0).isString);
    EXPECT_TRUE(book.at(0, 0).bold);
    EXPECT_EQ(book.at(0, 0).text, QStringLiteral("Descrição"));
    EXPECT_EQ(book.at(1, 0).text, QStringLiteral("Ação é ção"));
    EXPECT_EQ(book.at(2, 0).text, QStringLiteral("Ação é ção"));
    EXPECT_FALSE(book.at(1, 1).isString);
    EXPECT_DOUBLE_EQ(book.at(1, 1).number, -1234.56);
    EXPECT_EQ(book.at(1, 1).format, QStringLiteral("#,##0.00"));
    EXPECT_DOUBLE_EQ(book.at(1, 2).number, 45366.0);  // 15/03/2024 in the 1900 date system
    EXPECT_EQ(book.at(1, 2).format, QStringLiteral("dd/mm/yyyy"));
    EXPECT_FALSE(book.at(1, 0).bold);
}

TEST(XlsWriter, LongTextsAndManyStringsSpanContinueRecords)
{
    XlsWriter w;
    QString longText;
    for (int i = 0; i < 9000; ++i)
        longText += QChar(u'a' + i % 26);
    w.WriteString(0, 0, longText);
    for (int r = 1; r <= 3000; ++r)
        w.WriteString(r, 0, QStringLiteral("texto número %1").arg(r));
    const auto book = readers::ReadXls(w.Bytes());
    EXPECT_EQ(book.at(0, 0).text, longText);
    EXPECT_EQ(book.at(1, 0).text, QStringLiteral("texto número 1"));
    EXPECT_EQ(book.at(3000, 0).text, QStringLiteral("texto número 3000"));
}

TEST(XlsWriter, LargeSheetNeedsMoreThanTheHeaderFatTable)
{
    XlsWriter w;
    for (int r = 0; r < 50000; ++r)
        for (int c = 0; c < 10; ++c)
            w.WriteNumber(r, c, r * 10 + c);
    const QByteArray bytes = w.Bytes();
    ASSERT_GT(bytes.size(), 109 * 128 * 512);  // past what the header's FAT list covers
    const auto book = readers::ReadXls(bytes);
    EXPECT_DOUBLE_EQ(book.at(49999, 9).number, 499999.0);
    EXPECT_DOUBLE_EQ(book.at(0, 0).number, 0.0);
}

TEST(XlsWriter, RefusesCellsOutsideTheFormat)
{
    XlsWriter w;
    EXPECT_THROW(w.WriteNumber(XlsWriter::MaxRows, 0, 1), std::exception);
    EXPECT_THROW(w.WriteString(0, XlsWriter::MaxColumns, QStringLiteral("x")), std::exception);
    EXPECT_NO_THROW(w.WriteNumber(XlsWriter::MaxRows - 1, XlsWriter::MaxColumns - 1, 1));
}

TEST(XlsWriter, SerialDatesCountFromTheEndOf1899)
{
    EXPECT_DOUBLE_EQ(XlsWriter::SerialDate(QDateTime(QDate(1900, 3, 1), QTime(0, 0))), 61.0);
    EXPECT_DOUBLE_EQ(XlsWriter::SerialDate(QDateTime(QDate(2024, 3, 15), QTime(12, 0))), 45366.5);
}
