// One format engine: a mask gives the same text in an edit, a grid cell, a grid footer and a
// report text.
#include "report/Report.h"
#include "report/RowSource.h"
#include "sql/DataSource.h"
#include "sql/Database.h"
#include "sql/Query.h"
#include "ui/DBControls.h"
#include "ui/DBGrid.h"

#include "LinkTest.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* mask;
    const char* value;  // SQL expression of the value
    const char* text;   // what every place shows
};

// Masks read by the usual rules: "mm" right after an hour is minutes; a value that shows as zero
// at the section's decimals takes the zero section (and never a minus sign); rounding is half
// away from zero on the exact decimal.
const Caso casos[] = {
    {"dd/mm/yyyy hh:mm", "timestamp '2024-03-05 07:08:09'", "05/03/2024 07:08"},
    {"hh:nn:ss", "timestamp '2024-03-05 07:08:09'", "07:08:09"},
    {"dd mmm yyyy", "date '2024-03-05'", "05 mar 2024"},
    {"dddd, d 'de' mmmm", "date '2024-03-05'", "terça-feira, 5 de março"},
    {"mm/yyyy", "date '2024-12-31'", "12/2024"},
    {"#,0.00;(#,0.00);zero", "-0.001::numeric", "zero"},
    {"#,0.00;(#,0.00);zero", "0::numeric", "zero"},
    {"#,0.00;(#,0.00);zero", "-1234.567::numeric", "(1.234,57)"},
    {"#,0.00;(#,0.00);zero", "0.005::numeric", "0,01"},
    {"#,0.00", "-0.004::numeric", "0,00"},
    {"#,0.00", "1234.565::numeric", "1.234,57"},
    {"#,0.00", "2.675::float8", "2,68"},
    {"\"R$ \"#,##0.00", "1234567.891::numeric", "R$ 1.234.567,89"},
    {",0.00;-,0.00", "-10::integer", "-10,00"},
    {"000", "7::bigint", "007"},
    {"0.##", "1.50::numeric", "1,5"},
};

class FormatTable : public testsupport::LinkTest {};

}  // namespace

TEST_F(FormatTable, EveryPlaceShowsAMaskTheSameWay) {
    for (const Caso& c : casos) {
        const QString mask = QString::fromUtf8(c.mask);
        const QString expected = QString::fromUtf8(c.text);
        SCOPED_TRACE(testing::Message() << c.mask << " on " << c.value);
        sql::Query q(*db);
        q.SetSQL(QStringLiteral("select %1 as v").arg(QString::fromUtf8(c.value)));
        q.Open();
        sql::Field& f = q.FieldByName(QStringLiteral("v"));
        const bool number = f.Type() != sql::DataType::Date && f.Type() != sql::DataType::DateTime;
        sql::DataSource ds(&q);

        // An edit showing the field with its display format.
        f.SetDisplayFormat(mask);
        ui::DBEdit edit(nullptr, QStringLiteral("edit"));
        edit.SetDataSource(&ds);
        edit.SetDataField(QStringLiteral("v"));
        EXPECT_EQ(edit.text(), expected) << "edit";
        f.SetDisplayFormat(QString());

        // A grid column with the mask, and its footer.
        ui::DBGrid grid(nullptr, QStringLiteral("grid"));
        grid.SetDataSource(&ds);
        ui::GridColumn& col = grid.AddColumn(QStringLiteral("v"));
        col.SetDisplayFormat(mask);
        EXPECT_EQ(grid.CellText(0, 0), expected) << "grid cell";
        if (number) {
            col.SetFooter(ui::GridColumn::Summary::Sum, mask);
            EXPECT_EQ(grid.FooterText(0), expected) << "footer";
        }

        // A report text over the query.
        report::QueryRows rows(q);
        report::DataText text(QStringLiteral("text"), QStringLiteral("v"), QRectF(0, 0, 50, 5));
        text.DisplayFormat = mask;
        report::PrintContext ctx;
        ctx.row = &rows;
        EXPECT_EQ(text.TextFor(ctx), expected) << "report";
        if (number) {
            // A report total of the same value.
            report::CalcText total(QStringLiteral("total"), QStringLiteral("v"), report::Aggregate::Sum,
                                   QRectF(0, 0, 50, 5));
            total.DisplayFormat = mask;
            report::PrintContext tctx;
            const double v = f.AsFloat();
            tctx.aggregate = [v](const report::CalcText&) { return v; };
            EXPECT_EQ(total.TextFor(tctx), expected) << "report total";
        }
    }
}

TEST_F(FormatTable, AFooterSumOfAmountsIsExactToTheCent) {
    struct Caso {
        const char* values;
        const char* text;
    };
    const Caso casos[] = {
        // Beyond what a double holds: the cents survive.
        {"(12345678901234567.89::numeric), (0.01), (-0.005), (0.005)", "12.345.678.901.234.567,90"},
        // Halves that a binary sum would land on either side of.
        {"(0.115::numeric), (0.11), (0.11)", "0,34"},
        {"(1.005::numeric), (-2.01)", "-1,01"},
        {"(9223372036854775807::bigint), (1)", "9.223.372.036.854.775.808,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.values);
        sql::Query q(*db);
        q.SetSQL(QStringLiteral("select v from (values %1) t(v)").arg(QString::fromUtf8(c.values)));
        q.Open();
        sql::DataSource ds(&q);
        ui::DBGrid grid(nullptr, QStringLiteral("grid"));
        grid.SetDataSource(&ds);
        grid.AddColumn(QStringLiteral("v")).SetFooter(ui::GridColumn::Summary::Sum, QStringLiteral("#,0.00"));
        EXPECT_EQ(grid.FooterText(0), QString::fromUtf8(c.text));
    }
}
