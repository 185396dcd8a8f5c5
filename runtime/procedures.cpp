/*
 * Keeps one table of procedures for the whole process, built on first use: a map for lookup by
 * name and a list of the names in registration order. Every registration or clearing bumps
 * procedure_table_version.
 */
#include "runtime/procedures.h"

#include "runtime/error.h"
#include "runtime/name_map.h"

namespace rt {

namespace internal {
uint64_t procedure_table_version = 0;
}  // namespace internal

namespace {

struct Table {
  NameMap<Procedure> by_name;
  std::vector<std::string> names;
};

Table& Procedures() {
  static Table table;
  return table;
}

}  // namespace

bool RegisterProcedure(std::string_view name, Procedure procedure) {
  Table& table = Procedures();
  // try_emplace leaves an existing entry alone, so a duplicate changes neither the list nor the
  // version.
  if (!table.by_name.try_emplace(std::string(name), procedure).second) return false;
  table.names.emplace_back(name);
  ++internal::procedure_table_version;
  return true;
}

Procedure FindProcedure(std::string_view name) {
  const Table& table = Procedures();
  const auto found = table.by_name.find(name);
  return found == table.by_name.end() ? nullptr : found->second;
}

Value CallProcedure(std::string_view name, Args args) {
  if (Procedure procedure = FindProcedure(name)) return procedure(args);
  // With no procedure registered under the name, the answer is whatever RaiseError returns.
  return RaiseError(
      BaseError(kGenNoFunction, kSubUndefinedFunction, "Undefined function", name, {Value(name)}));
}

const std::vector<std::string>& ProcedureNames() { return Procedures().names; }

void ClearProcedures() {
  Table& table = Procedures();
  table.by_name.clear();
  table.names.clear();
  ++internal::procedure_table_version;
}

}  // namespace rt
