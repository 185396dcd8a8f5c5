#include "dbf/table.h"

#include <algorithm>
#include <cstring>

#include "dbf/errors.h"
#include "dbf/field_codec.h"
#include "dbf/format.h"
#include "platform/text_rules.h"
#include "runtime/clock.h"

namespace dbf {
namespace {

using platform::LockWait;
using platform::Status;

// Some writers pad a stored name with blanks where the format wants zero
// bytes, so trailing blanks are ignored on both sides.
bool SameName(std::string_view stored, std::string_view asked) {
  return platform::EqualIgnoringCase(platform::WithoutTrailingBlanks(stored),
                                     platform::WithoutTrailingBlanks(asked));
}

// Records read one system call each before the table's records are read
// through a view: a poll that reads a record or two per open never pays for
// the mapping, a table read at length soon stops paying a call per record.
constexpr uint32_t kReadsBeforeView = 16;

// Releasing a range this handle holds cannot fail for a reason the caller
// could act on; the handle's close drops the lock in any case.
void ReleaseRange(platform::File* file, uint64_t offset, uint64_t length) {
  platform::IgnoreFailure(file->Unlock(offset, length));
}

}  // namespace

std::unique_ptr<Table> Table::Open(platform::FileSystem* files, const std::string& path) {
  std::unique_ptr<platform::File> file;
  Status status = files->OpenShared(path, &file);
  if (!status.ok()) {
    Raise(Fault::kOpen, path, "open", status.message(), status.os_code());
    return nullptr;
  }
  // One read takes in the header of a table of up to 30 fields; a longer
  // header is read again whole. A read shorter than asked ends at the end of
  // the file, so it gives the file's size without asking for it.
  constexpr size_t kFirstRead = 1024;
  constexpr uint64_t kSizeUnknown = UINT64_MAX;
  std::string header(kFirstRead, '\0');
  size_t read = 0;
  status = file->ReadAt(0, header.data(), header.size(), &read);
  if (!status.ok()) {
    Raise(Fault::kRead, path, "open", status.message(), status.os_code());
    return nullptr;
  }
  const bool size_known = read < kFirstRead;
  Layout layout;
  std::string problem;
  if (!ParseHeader(std::string_view(header.data(), read), size_known ? read : kSizeUnknown, &layout,
                   &problem)) {
    Raise(Fault::kCorruption, path, "open", problem);
    return nullptr;
  }
  if (read < layout.header_length) {
    header.resize(layout.header_length);
    status = file->ReadAt(0, header.data(), header.size(), &read);
    if (!status.ok()) {
      Raise(Fault::kRead, path, "open", status.message(), status.os_code());
      return nullptr;
    }
    if (read < layout.header_length) {
      // The file ends inside its header: judged as a file of that size.
      ParseHeader(std::string_view(header.data(), read), read, &layout, &problem);
      Raise(Fault::kCorruption, path, "open", problem);
      return nullptr;
    }
  }
  if (!ParseFields(std::string_view(header.data(), layout.header_length), &layout, &problem)) {
    Raise(Fault::kCorruption, path, "open", problem);
    return nullptr;
  }
  std::unique_ptr<Table> table(new Table(std::move(file), path, std::move(layout)));
  // The records that the bytes read show to exist; the count itself is
  // taken from the file's size when it is first needed.
  table->known_count_ = RecordCountFromSize(read, table->layout_);
  if (size_known) table->first_count_ = table->known_count_;
  if (table->known_count_ == 0 && !size_known) table->RecordCount();
  // On record 1, read when it is first used: a table opened to append or
  // to go to another record never needs it.
  if (table->known_count_ == 0) {
    table->Blank();
  } else {
    table->record_number_ = 1;
    table->beyond_end_ = false;
    table->record_stale_ = true;
  }
  return table;
}

Table::Table(std::unique_ptr<platform::File> file, std::string path, Layout layout)
    : file_(std::move(file)),
      path_(std::move(path)),
      layout_(std::move(layout)),
      record_(layout_.record_length, kBlank) {}

void Table::Close() {
  Commit();
  ReleaseRecordLock();
  ReleaseTableLock();
}

bool Table::LockTable() {
  if (table_locked_) return true;
  Flush();
  ReleaseRecordLock();
  if (!file_->Lock(kTableLockOffset, kTableLockLength, LockWait::kOnce).ok()) return false;
  table_locked_ = true;
  record_stale_ = true;
  return true;
}

bool Table::LockRecord() {
  if (table_locked_) return true;
  Flush();
  ReleaseRecordLock();
  if (!file_->Lock(RecordLockOffset(record_number_), kRecordLockLength, LockWait::kOnce).ok()) {
    return false;
  }
  locked_record_ = record_number_;
  record_stale_ = true;
  return true;
}

void Table::Unlock() {
  Flush();
  ReleaseRecordLock();
  ReleaseTableLock();
}

void Table::ReleaseRecordLock() {
  if (locked_record_ == 0) return;
  ReleaseRange(file_.get(), RecordLockOffset(locked_record_), kRecordLockLength);
  locked_record_ = 0;
}

void Table::ReleaseTableLock() {
  if (!table_locked_) return;
  ReleaseRange(file_.get(), kTableLockOffset, kTableLockLength);
  table_locked_ = false;
}

bool Table::Append() {
  Flush();
  Status status = file_->Lock(kHeaderLockOffset, kHeaderLockLength, LockWait::kUntilGranted);
  if (!status.ok()) {
    Raise(Fault::kWrite, path_, "append", status.message(), status.os_code());
    return false;
  }
  auto fail = [&](Fault fault, const std::string& detail, uint32_t os_code) {
    ReleaseRange(file_.get(), kHeaderLockOffset, kHeaderLockLength);
    Raise(fault, path_, "append", detail, os_code);
    return false;
  };
  uint64_t size = 0;
  status = file_->Size(&size);
  if (!status.ok()) return fail(Fault::kRead, status.message(), status.os_code());
  uint32_t number = RecordCountFromSize(size, layout_) + 1;
  if (!table_locked_) {
    ReleaseRecordLock();
    status = file_->Lock(RecordLockOffset(number), kRecordLockLength, LockWait::kOnce);
    if (!status.ok()) {
      return fail(Fault::kAppendLock, "record " + std::to_string(number) + " is locked", 0);
    }
    locked_record_ = number;
  }
  std::fill(record_.begin(), record_.end(), kBlank);
  status = file_->WriteAt(RecordOffset(layout_, number), record_.data(), record_.size());
  if (!status.ok()) return fail(Fault::kWrite, status.message(), status.os_code());
  ReleaseRange(file_.get(), kHeaderLockOffset, kHeaderLockLength);
  record_number_ = number;
  known_count_ = number;
  beyond_end_ = false;
  record_dirty_ = false;
  flag_only_ = false;
  record_stale_ = false;
  header_dirty_ = true;
  appended_ = true;
  return true;
}

void Table::GoTo(int64_t number) {
  Flush();
  if (number > known_count_) RecordCount();
  if (number < 1 || number > known_count_) {
    Blank();
    return;
  }
  ReadRecord(static_cast<uint32_t>(number));
}

uint32_t Table::RecordCount() {
  uint64_t size = 0;
  if (!ReadSize(&size)) return known_count_;
  known_count_ = RecordCountFromSize(size, layout_);
  if (first_count_ < 0) first_count_ = known_count_;
  return known_count_;
}

bool Table::ReadSize(uint64_t* size) {
  Status status = file_->Size(size);
  if (status.ok()) return true;
  Raise(Fault::kRead, path_, "record count", status.message(), status.os_code());
  return false;
}

void Table::Blank() {
  std::fill(record_.begin(), record_.end(), kBlank);
  record_number_ = known_count_ + 1;
  beyond_end_ = true;
  record_dirty_ = false;
  flag_only_ = false;
  record_stale_ = false;
}

void Table::ReadRecord(uint32_t number) {
  record_number_ = number;
  beyond_end_ = false;
  record_dirty_ = false;
  flag_only_ = false;
  record_stale_ = false;
  const uint64_t offset = RecordOffset(layout_, number);
  if (CopyFromView(offset)) return;
  if (++reads_outside_view_ >= kReadsBeforeView) ViewKnownRecords();
  size_t read = 0;
  Status status = file_->ReadAt(offset, record_.data(), record_.size(), &read);
  if (!status.ok()) {
    read = 0;
    Raise(Fault::kRead, path_, "read record " + std::to_string(number), status.message(),
          status.os_code());
  }
  // A file cut short since the count was taken: the missing part reads blank.
  std::fill(record_.begin() + static_cast<ptrdiff_t>(read), record_.end(), kBlank);
}

bool Table::CopyFromView(uint64_t offset) {
  if (view_ == nullptr || offset + record_.size() > view_->length()) return false;
  if (!view_->CopyOut(offset, record_.data(), record_.size())) {
    view_.reset();  // the file was cut short: ReadAt tells how far
    return false;
  }
  // A cut inside the file's last page leaves zero bytes where ReadAt would
  // end short, so a record holding a zero byte (no text field does) is
  // read again with ReadAt.
  return std::memchr(record_.data(), 0, record_.size()) == nullptr;
}

void Table::ViewKnownRecords() {
  reads_outside_view_ = 0;
  const uint64_t length = RecordOffset(layout_, known_count_ + 1);
  if (known_count_ == 0 || (view_ != nullptr && view_->length() >= length)) return;
  view_.reset();
  view_ = file_->View(length);
}

void Table::Refresh() {
  if (record_stale_ && !beyond_end_) {
    const bool deleted = flag_only_;
    ReadRecord(record_number_);
    if (deleted) {
      record_[0] = kDeletedFlag;
      record_dirty_ = true;
    }
  }
  record_stale_ = false;
}

void Table::Flush() {
  if (!record_dirty_) return;
  record_dirty_ = false;
  // A deletion mark on a record not read since its lock was taken writes
  // its flag byte alone; the rest of the record is as the file holds it.
  const size_t length = flag_only_ ? 1 : record_.size();
  flag_only_ = false;
  Status status = file_->WriteAt(RecordOffset(layout_, record_number_), record_.data(), length);
  if (!status.ok()) {
    Raise(Fault::kWrite, path_, "write record " + std::to_string(record_number_), status.message(),
          status.os_code());
    return;
  }
  header_dirty_ = true;
}

void Table::WriteHeader() {
  Status status = file_->Lock(kHeaderLockOffset, kHeaderLockLength, LockWait::kUntilGranted);
  if (!status.ok()) {
    Raise(Fault::kWrite, path_, "write header", status.message(), status.os_code());
    return;
  }
  uint64_t size = 0;
  status = file_->Size(&size);
  if (status.ok()) {
    auto header = StampedHeader(layout_, RecordCountFromSize(size, layout_), rt::Today());
    status = file_->WriteAt(0, header.data(), header.size());
  }
  ReleaseRange(file_.get(), kHeaderLockOffset, kHeaderLockLength);
  if (!status.ok()) {
    Raise(Fault::kWrite, path_, "write header", status.message(), status.os_code());
    return;
  }
  header_dirty_ = false;
  appended_ = false;
}

void Table::Commit() {
  Flush();
  if (!header_dirty_) return;
  // Records only changed in place: when the header read at the open held
  // today's date and the count that the file's size gave first after it,
  // the rewrite would write it again as it was, or as an append since then
  // writes it itself.
  if (!appended_ && first_count_ >= 0 &&
      StampedHeader(layout_, static_cast<uint32_t>(first_count_), rt::Today()) == layout_.header) {
    header_dirty_ = false;
    return;
  }
  WriteHeader();
}

int Table::FieldIndex(std::string_view name) const {
  for (size_t i = 0; i < layout_.fields.size(); ++i) {
    if (SameName(layout_.fields[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

rt::Value Table::GetField(std::string_view name) {
  int index = FieldIndex(name);
  if (index < 0) return RaiseNoField(path_, name);
  return GetField(index);
}

rt::Value Table::GetField(int index) {
  Refresh();
  const Field& field = layout_.fields[static_cast<size_t>(index)];
  return DecodeField(field, record_.data() + field.offset);
}

bool Table::CoversCurrentRecord() const {
  return table_locked_ || (locked_record_ != 0 && locked_record_ == record_number_);
}

void Table::PutField(std::string_view name, const rt::Value& value) {
  int index = FieldIndex(name);
  if (index < 0) {
    RaiseNoField(path_, name);
    return;
  }
  const Field& field = layout_.fields[static_cast<size_t>(index)];
  if (!CoversCurrentRecord()) {
    Raise(Fault::kUnlocked, path_, field.name,
          "record " + std::to_string(record_number_) + " is not locked");
    return;
  }
  if (beyond_end_) return;  // the empty record past the end is never written
  Refresh();
  if (!EncodeField(field, value, record_.data() + field.offset)) {
    Raise(Fault::kDataType, path_, field.name,
          std::string("field ") + field.name + " of type " + field.type + " takes no " +
              rt::TypeLetter(value.type()) + " value");
    return;
  }
  record_dirty_ = true;
}

void Table::Delete() {
  if (!CoversCurrentRecord()) {
    Raise(Fault::kUnlocked, path_, "delete",
          "record " + std::to_string(record_number_) + " is not locked");
    return;
  }
  if (beyond_end_) return;
  if (record_stale_ && !record_dirty_) {
    flag_only_ = true;  // Refresh reads the rest should it be needed
  } else {
    Refresh();
  }
  record_[0] = kDeletedFlag;
  record_dirty_ = true;
}

bool Table::Deleted() {
  Refresh();
  return record_[0] == kDeletedFlag;
}

}  // namespace dbf
