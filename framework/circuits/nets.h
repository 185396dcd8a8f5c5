// Server types and the nets of servers.
//
// A server's type name (server cell 2) gives it a type number, 1 to 13 (0
// for any other name), and with it the start-up that the run loop performs
// through KV_SYSWORK before its first pass. The types build nets of servers
// inside one process: a NETWORK server creates a net named after itself and
// makes it the current net, a server of types 1 to 4 joins the current net
// as a member, a hook server (types 7 to 13) registers system-event hooks in
// it (framework/circuits/system_hooks.h) and does not fire.
//
// KV_NETS holds one NET_ROW per net: its name (the NETWORK server's name
// trimmed and upper-cased), its type (KV_SYSMEM cell 31, which nothing
// writes: 0) and its members, the NETWORK server first. Nets and members are
// only appended; a second net or member of a name is appended like any other.
// The current net (KV_SYSMEM cell 32) and the four start-function names
// (cells 34 to 37) belong to the whole framework, not to a server: they
// serve the next NETWORK server whose loop starts.
//
// Every operation here that reads the active server needs one (KV_AS at
// least 1); without it, reading its row raises the bound error. A name or
// type name that is not a text raises the argument error where it is
// trimmed or upper-cased. None of them writes to the console.
#ifndef ORBENTA_FRAMEWORK_CIRCUITS_NETS_H_
#define ORBENTA_FRAMEWORK_CIRCUITS_NETS_H_

#include "runtime/value.h"

namespace kv {

// The active server's type number: its type name, trimmed and upper-cased,
// compared exactly with the 13 type names ("PROCEDURE", "CLASS", "SLAVE",
// "MASTER", "NETWORK", "CONNECTION", "DATA", "CODE", "VETO", "SUPER DATA",
// "SUPER CODE", "SUPER VETO", "KORVANE"); 0 for any other name.
rt::Value KV_SERTYPE();

// The active server's name, trimmed and upper-cased.
rt::Value KV_SERNAME();

// The active server's eigenvalue as stored.
rt::Value KV_SEREIGEN();

// The active server's start-up, which the run loop performs once before its
// first pass. Answers whether the loop is to fire: false for a hook server
// (types 7 to 13), true for every other. With t its type number (KV_SERTYPE):
//   t 1 to 4: joins the current net, KV_SASER(KV_SERNAME(), t, KV_SEREIGEN());
//   t 5: creates its net and makes it current (KV_SNEWNET), then calls start
//        functions 1 to 4 (KV_SYSMEM cells 34 to 37), in this order;
//   t 6 and 0: nothing;
//   t 7 and 10: KV_SRDATA; t 8 and 11: KV_SRCODE; t 9 and 12: KV_SRVETO;
//   t 13: KV_SRDATA, KV_SRCODE and KV_SRVETO, in this order.
// A start-function cell that is empty (a text of blanks, tabs and line
// breaks only; no value, 0 or false) is skipped and keeps what it holds.
// Any other names a
// procedure by its bare name: a letter or underscore, then letters, digits
// and underscores, then blanks only, letter case not counting. That
// procedure is called with no arguments and its result ignored; KV_AS is put
// back to the NETWORK server afterwards, whatever the call made active, and
// the cell is set to the empty text, so each name set is called at most once.
// A cell that is not a bare name raises the syntax error (BASE/1449), a name
// that no procedure has the undefined-function error (BASE/1001); either way
// the cell is emptied and the next one taken. While start functions run,
// the new net is the current one: servers that they create and start join
// it or register their hooks in it.
rt::Value KV_SYSWORK();

// Appends the net {name, KV_SYSMEM cell 31, {{name, 5, eigenvalue}}} to
// KV_NETS, with the active server's name trimmed and upper-cased and its
// eigenvalue as stored, and makes it the current net (cell 32 := name).
// Returns empty.
rt::Value KV_SNEWNET();

// With a current net (cell 32 not empty), appends the member {name, type,
// eigenvalue}, as given, to every net whose name equals the current net's
// name, both trimmed and upper-cased; with none, adds nothing. Returns empty.
rt::Value KV_SASER(const rt::Value& name, const rt::Value& type, const rt::Value& eigenvalue);

// The net of the active server: the first net, in table order, with a
// member whose name equals the active server's name, both trimmed and
// upper-cased. Membership is by name alone. KV_GETNETNAME answers that net's
// name as stored, or the empty text when the server is in none;
// KV_GETNETTYPE answers its type, or the empty value.
rt::Value KV_GETNETNAME();
rt::Value KV_GETNETTYPE();

// Set start function 1, 2, 3 or 4 (KV_SYSMEM cell 34, 35, 36, 37) to `name`,
// stored unchanged. Return empty.
rt::Value KV_SETDS(const rt::Value& name);
rt::Value KV_SETCS(const rt::Value& name);
rt::Value KV_SETVS(const rt::Value& name);
rt::Value KV_SETSS(const rt::Value& name);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CIRCUITS_NETS_H_
