// The shared tables "KV1.DBF" and "KV2.DBF" in the layout this project uses
// (docs/queue_tables.md), for tests and benchmarks, which create them: the
// system never does.
#ifndef ORBENTA_FRAMEWORK_TESTING_QUEUE_TABLES_H_
#define ORBENTA_FRAMEWORK_TESTING_QUEUE_TABLES_H_

#include <string>
#include <vector>

#include "dbf/testing/table_bytes.h"

namespace kv::testing {

inline constexpr int kNameWidth = 30;   // KV_F1 to KV_F3, KV_R1, KV_R2, KV_R4
inline constexpr int kTextWidth = 254;  // KV_R3

inline const std::vector<dbf::testing::FieldSpec>& ServerTableFields() {
  static const std::vector<dbf::testing::FieldSpec> fields = {
      {"KV_F1", 'C', kNameWidth}, {"KV_F2", 'C', kNameWidth}, {"KV_F3", 'C', kNameWidth}};
  return fields;
}

inline const std::vector<dbf::testing::FieldSpec>& MessageTableFields() {
  static const std::vector<dbf::testing::FieldSpec> fields = {
      {"OP_CODE", 'C', 1},        {"KV_R1", 'C', kNameWidth}, {"KV_R2", 'C', kNameWidth},
      {"KV_R3", 'C', kTextWidth}, {"KV_R4", 'C', kNameWidth}, {"KV_R5", 'C', 5}};
  return fields;
}

// An empty "KV1.DBF".
inline std::string ServerTableBytes() { return dbf::testing::TableBytes(ServerTableFields(), {}); }

// A "KV2.DBF" holding `records`, each given as its six field texts.
inline std::string MessageTableBytes(const std::vector<std::vector<std::string>>& records = {}) {
  std::vector<std::string> rows;
  for (const std::vector<std::string>& fields : records) {
    std::string row;
    for (size_t i = 0; i < MessageTableFields().size(); ++i) {
      std::string field = i < fields.size() ? fields[i] : "";
      field.resize(static_cast<size_t>(MessageTableFields()[i].length), ' ');
      row += field;
    }
    rows.push_back(row);
  }
  return dbf::testing::TableBytes(MessageTableFields(), rows);
}

}  // namespace kv::testing

#endif  // ORBENTA_FRAMEWORK_TESTING_QUEUE_TABLES_H_
