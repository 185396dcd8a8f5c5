#!/bin/sh
# Two Windows programs on one shared folder under one Wine prefix and
# server: Alpha connects to Beta, Beta accepts, vetos and data go both ways
# and Alpha disconnects, all through the shared tables, so that the
# LockFileEx side of the lock protocol is what keeps them apart. The table
# is then read back by python3-dbfread.
#   queue_wine_test.sh QUEUE_PEER_EXE
# The Wine environment (wine-env) comes from WINE_ARCH and WINE_PREFIX.
set -eu
peer=$1
arch=$WINE_ARCH prefix=$WINE_PREFIX
. "$(dirname "$0")/../../cmake/wine-env"

fail() { echo "queue_wine_test: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
/usr/bin/python3 - <<'PY'
import dbf
for name, fields in (
        ('KV1.DBF', 'KV_F1 C(30); KV_F2 C(30); KV_F3 C(30)'),
        ('KV2.DBF', 'OP_CODE C(1); KV_R1 C(30); KV_R2 C(30); KV_R3 C(254); '
                    'KV_R4 C(30); KV_R5 C(5)')):
    table = dbf.Table(name, fields, dbf_type='db3')
    table.open(dbf.READ_WRITE)
    table.close()
PY
folder=$(printf 'Z:%s' "$work" | sed 's|/|\\|g')

"$WINE" "$peer" beta "$folder" > beta.out &
beta=$!
"$WINE" "$peer" alpha "$folder" > alpha.out &
alpha=$!
status=0
wait "$alpha" || status=$?
[ "$status" -eq 0 ] || fail "Alpha ended with $status: $(cat alpha.out)"
wait "$beta" || status=$?
[ "$status" -eq 0 ] || fail "Beta ended with $status: $(cat beta.out)"

padded="'Alpha                         '"
tr -d '\r' < alpha.out > alpha.txt
tr -d '\r' < beta.out > beta.txt
printf '%s\n' "NOTE 'A recv' .F. .T. .F." "NOTE 'A veto PONG'" "NOTE 'A recv' .F. .F. .T." \
  "data hello Alpha" > alpha.want
printf '%s\n' "NOTE accepts $padded" "NOTE 'B veto PING' {$padded}" "data hello Beta" > beta.want
diff -u alpha.want alpha.txt || fail "Alpha saw otherwise"
diff -u beta.want beta.txt || fail "Beta saw otherwise"

/usr/bin/python3 - > records.txt <<'PY'
import dbfread
t = dbfread.DBF('KV2.DBF', load=True)
for flag, records in ((' ', t.records), ('*', t.deleted)):
    for r in records:
        print('|'.join([flag] + list(r.values())))
print(sorted(r['KV_F1'] for r in dbfread.DBF('KV1.DBF')))
PY
cat > records.want <<'TXT'
*|1|Alpha|Slave|000|Beta|TRUE
*|2|Alpha|Beta|PING|         1|FALSE
*|3|Alpha|Beta|hello Beta|         1|FALSE
*|2|Beta|Alpha|PONG|         1|FALSE
*|3|Beta|Alpha|hello Alpha|         1|FALSE
*|4|Alpha|Beta||         1|
['Alpha', 'Beta']
TXT
diff -u records.want records.txt || fail "the tables hold otherwise"
echo "queue_wine_test: ok"
