// Placeholders for services still being written; the owner deletes this
// file when the real service lands.
#include <cstdlib>

#include "platform/dbase_table.h"

// dBASE tables
namespace dbase {
struct Table::Impl {};
Table::Table() = default;
Table::~Table() = default;
int Table::open(const std::string&) { return -1; }
int Table::open_index(const std::string&) { return -1; }
void Table::close() {}
bool Table::is_open() const { return false; }
int Table::select_index(int) { return -1; }
std::string Table::index_expression(int) const { return ""; }
int Table::field(std::string_view) const { return -1; }
std::string Table::text(int) const { return ""; }
int Table::seek(std::string_view) { return -1; }
int Table::first() { return -1; }
int Table::last() { return -1; }
int Table::skip() { return 1; }
bool Table::eof() const { return true; }
long Table::recno() const { return 0; }
int Table::go(long) { return -1; }
long Table::record_count() const { return 0; }
}  // namespace dbase
