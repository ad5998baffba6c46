// The dBASE table layer: one table with its NDX indexes, walked in index or
// record order. Records marked deleted and index entries that name no record
// of the table are passed over by every seek and walk: a deleted record is no
// longer part of the table's content.
#include "platform/dbase/dbase_table.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/dbase/dbf_file.h"
#include "platform/dbase/ndx_index.h"
#include "platform/dos/drives.h"

namespace dbase {
namespace {

constexpr size_t kMaxText = 256;
constexpr int kSeekFound = 0;
constexpr int kSeekAfter = 2;
constexpr int kSeekEnd = 3;

}  // namespace

struct Table::Impl {
  DbfFile dbf;
  std::vector<std::unique_ptr<NdxIndex>> indexes;
  int selected = -1;
  long recno = 0;
  std::string record;
  std::string spare;
  // The current record's bytes: `record`, or during visit() the record in
  // place in the read buffer.
  std::string_view current;
  bool atEof = true;
  // Whether the selected index's cursor sits on the current record.
  bool located = false;

  NdxIndex* index() {
    return selected < 0 ? nullptr : indexes[static_cast<size_t>(selected)].get();
  }

  void unset() {
    recno = 0;
    record.clear();
    current = {};
    atEof = true;
    located = false;
  }

  // Makes rec current when it is a live record.
  bool load(long rec) {
    // Read into the spare buffer, so that a failure leaves the record as it
    // was and neither buffer is made anew.
    if (dbf.read_record(rec, spare) != 0 || spare.empty() || spare[0] == '*')
      return false;
    record.swap(spare);
    current = record;
    recno = rec;
    atEof = false;
    return true;
  }

  // Carries an index move on until it rests on a live record.
  int settle(NdxIndex& idx, int r, bool forward) {
    while (r == 0) {
      if (load(idx.current_recno())) {
        located = true;
        return 0;
      }
      r = forward ? idx.next() : idx.prev();
    }
    unset();
    return r;
  }

  // The selected index's key of the current record, when its expression is
  // a plain field name; empty otherwise.
  std::string current_key(const NdxIndex& idx) const {
    const DbfField* f = dbf.field_at(dbf.field(idx.expression()));
    if (f == nullptr || idx.key_type() != 0)
      return {};
    std::string key(current.substr(static_cast<size_t>(f->offset), static_cast<size_t>(f->length)));
    key.resize(static_cast<size_t>(idx.key_length()), ' ');
    return key;
  }

  int walk_records(long from, long step) {
    for (long rec = from; rec >= 1 && rec <= dbf.record_count(); rec += step) {
      if (load(rec))
        return 0;
    }
    unset();
    return 1;
  }
};

Table::Table() : impl_(std::make_unique<Impl>()) {}
Table::~Table() = default;

namespace {

// Opens the host file of `dosPath` with `open`: the path as spelled first,
// which is what resolution gives whenever it exists, then as resolved.
template <typename Open>
int open_resolved(const std::string& dosPath, Open open) {
  std::string exact;
  if (dos::exact_host_path(dosPath, exact) && open(exact) == 0)
    return 0;
  std::string host = dos::resolve(dosPath);
  if (host.empty() || host == exact)
    return -1;
  return open(host);
}

}  // namespace

int Table::open(const std::string& path) {
  close();
  DbfFile& dbf = impl_->dbf;
  return open_resolved(path + ".DBF", [&dbf](const std::string& host) { return dbf.open(host); });
}

int Table::open_index(const std::string& path) {
  if (!is_open())
    return -1;
  auto idx = std::make_unique<NdxIndex>();
  NdxIndex& index = *idx;
  if (open_resolved(path + ".NDX",
                    [&index](const std::string& host) { return index.open(host); }) != 0)
    return -1;
  impl_->indexes.push_back(std::move(idx));
  if (impl_->selected < 0)
    impl_->selected = 0;
  return static_cast<int>(impl_->indexes.size()) - 1;
}

void Table::close() {
  impl_->indexes.clear();
  impl_->dbf.close();
  impl_->selected = -1;
  impl_->unset();
}

bool Table::is_open() const {
  return impl_->dbf.is_open();
}

int Table::select_index(int handle) {
  if (handle < 0 || handle >= static_cast<int>(impl_->indexes.size()))
    return -1;
  impl_->selected = handle;
  impl_->located = false;
  return 0;
}

std::string Table::index_expression(int handle) const {
  if (handle < 0 || handle >= static_cast<int>(impl_->indexes.size()))
    return "";
  return impl_->indexes[static_cast<size_t>(handle)]->expression();
}

int Table::field(std::string_view name) const {
  return impl_->dbf.field(name);
}

std::string Table::text(int field) const {
  return std::string(view(field));
}

std::string_view Table::view(int field) const {
  const DbfField* f = impl_->dbf.field_at(field);
  if (f == nullptr || impl_->atEof || impl_->recno == 0)
    return {};
  size_t len = std::min(static_cast<size_t>(f->length), kMaxText);
  return impl_->current.substr(static_cast<size_t>(f->offset), len);
}

std::string_view Table::record() const {
  if (impl_->atEof || impl_->recno == 0)
    return {};
  return impl_->current;
}

bool Table::field_place(int field, std::size_t& offset, std::size_t& length) const {
  const DbfField* f = impl_->dbf.field_at(field);
  if (f == nullptr)
    return false;
  offset = static_cast<size_t>(f->offset);
  length = std::min(static_cast<size_t>(f->length), kMaxText);
  return true;
}

int Table::seek(std::string_view key) {
  NdxIndex* idx = impl_->index();
  if (!is_open() || idx == nullptr || idx->key_type() != 0)
    return -1;
  std::string_view want = key.substr(0, static_cast<size_t>(idx->key_length()));
  int r = impl_->settle(*idx, idx->seek(want), true);
  if (r < 0)
    return -1;
  if (r > 0)
    return kSeekEnd;
  std::string_view got = idx->current_key().substr(0, want.size());
  return got == want ? kSeekFound : kSeekAfter;
}

int Table::seek_all(const std::vector<std::string_view>& keys, std::string_view suffix,
                    std::vector<long>& recnos) {
  if (match_all(keys, suffix, recnos) != 0)
    return -1;
  std::string want;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (recnos[i] == 0 || impl_->dbf.record_live(recnos[i]))
      continue;
    // A deleted record: seek() goes on to the entries after it.
    want.assign(keys[i]);
    want += suffix;
    recnos[i] = seek(want) == 0 ? impl_->recno : 0;
  }
  impl_->unset();
  if (NdxIndex* idx = impl_->index())
    idx->unset();
  return 0;
}

int Table::match_all(const std::vector<std::string_view>& keys, std::string_view suffix,
                     std::vector<long>& recnos) {
  recnos.assign(keys.size(), 0);
  NdxIndex* idx = impl_->index();
  if (!is_open() || idx == nullptr)
    return -1;
  long openEnd = -1;
  int r = idx->match_sorted(keys, suffix, recnos, openEnd);
  // A key not matched whose seek stops at a dead record goes on past it:
  // when the walk ended at a dead one, where it goes was not checked.
  if (r == 0 && openEnd >= 0 && !impl_->dbf.record_live(openEnd)) {
    recnos.assign(keys.size(), 0);
    r = 1;
  }
  impl_->unset();
  idx->unset();
  return r == 0 ? 0 : -1;
}

int Table::first() {
  if (!is_open())
    return -1;
  NdxIndex* idx = impl_->index();
  if (idx == nullptr) {
    impl_->walk_records(1, 1);
    return 0;
  }
  return impl_->settle(*idx, idx->first(), true) < 0 ? -1 : 0;
}

int Table::last() {
  if (!is_open())
    return -1;
  NdxIndex* idx = impl_->index();
  if (idx == nullptr) {
    impl_->walk_records(impl_->dbf.record_count(), -1);
    return 0;
  }
  return impl_->settle(*idx, idx->last(), false) < 0 ? -1 : 0;
}

int Table::skip() {
  if (!is_open() || impl_->atEof || impl_->recno == 0)
    return 1;
  NdxIndex* idx = impl_->index();
  if (idx == nullptr)
    return impl_->walk_records(impl_->recno + 1, 1);
  if (!impl_->located) {
    int r = idx->find_record(impl_->current_key(*idx), impl_->recno);
    if (r != 0) {
      // The record is not in this index, so it has no place in its order.
      impl_->unset();
      return r < 0 ? -1 : 1;
    }
    impl_->located = true;
  }
  int r = impl_->settle(*idx, idx->next(), true);
  return r < 0 ? -1 : r;
}

bool Table::eof() const {
  return impl_->atEof;
}

long Table::recno() const {
  return impl_->atEof ? 0 : impl_->recno;
}

int Table::go(long recno) {
  if (!is_open())
    return -1;
  // load() changes nothing when it fails, so a failed go keeps the position.
  if (!impl_->load(recno))
    return -1;
  impl_->located = false;
  return 0;
}

void Table::visit(const std::vector<long>& recnos, const std::function<void(std::size_t)>& fn) {
  Impl& t = *impl_;
  if (is_open()) {
    // The records that lie in place with the last one peeked: fn reads
    // nothing, so they stay until the next read.
    const char* run = nullptr;
    std::size_t length = 0;
    long runFirst = 0;
    long runCount = 0;
    for (std::size_t k = 0; k < recnos.size(); ++k) {
      long rec = recnos[k];
      if (rec == 0)
        continue;
      // In place where the record lies in one read buffer, else copied; a
      // record that go() would refuse is passed over.
      std::string_view bytes;
      if (rec >= runFirst && rec - runFirst < runCount) {
        bytes = {run + static_cast<std::size_t>(rec - runFirst) * length, length};
      } else {
        runCount = 0;
        bytes = t.dbf.peek_records(rec, runCount);
        run = bytes.data();
        length = bytes.size();
        runFirst = rec;
      }
      if (!bytes.empty()) {
        if (bytes[0] == '*')
          continue;
        t.current = bytes;
        t.recno = rec;
        t.atEof = false;
      } else {
        runCount = 0;
        if (!t.load(rec))
          continue;
      }
      t.located = false;
      fn(k);
    }
  }
  t.unset();
}

long Table::record_count() const {
  return impl_->dbf.record_count();
}

}  // namespace dbase
