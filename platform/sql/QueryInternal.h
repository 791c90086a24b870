#pragma once
// Pieces shared by the sources of the query layer; not for use outside platform/sql.

#include "sql/Query.h"

#include <string_view>

namespace sql::detail {

// Type oids of the server's built-in types.
enum : unsigned {
    OID_BOOL = 16, OID_BYTEA = 17, OID_INT8 = 20, OID_INT2 = 21, OID_INT4 = 23, OID_TEXT = 25,
    OID_OID = 26, OID_FLOAT4 = 700, OID_FLOAT8 = 701, OID_MONEY = 790, OID_BPCHAR = 1042,
    OID_VARCHAR = 1043, OID_DATE = 1082, OID_TIME = 1083, OID_TIMESTAMP = 1114, OID_TIMESTAMPTZ = 1184,
    OID_NUMERIC = 1700, OID_TEXT_ARRAY = 1009, OID_INT8_ARRAY = 1016, OID_DATE_ARRAY = 1182,
    OID_NUMERIC_ARRAY = 1231
};

DataType typeOf(unsigned oid);
unsigned nextStatementNumber();
// Shortest text of a double that reads back to the same value.
QByteArray shortestDouble(double v);
QDateTime parseTimestamp(std::string_view s);
// A decimal with a point in its shortest form with a comma ("0.10" -> "0,1").
QString decimalComma(QString t);

}  // namespace sql::detail

#include "sql/DataSource.h"

namespace sql {

// Follows the master's current row for a detail query.
class Query::MasterLink : public DataLink {
public:
    explicit MasterLink(Query& detail) : detail_(detail) {}

protected:
    void ActiveChanged() override { follow(); }
    void DataSetChanged() override { follow(); }
    void DataSetScrolled() override { follow(); }
    void CheckBrowseMode() override;

private:
    void follow();
    Query& detail_;
    bool busy_ = false;
};

}  // namespace sql
