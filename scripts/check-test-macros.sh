#!/usr/bin/env bash
# Fails when a QtTest assertion stands in a test file. Every test program here runs under
# GoogleTest's main, where QCOMPARE, QVERIFY, QTRY_* and the others return from the test
# body silently on failure: the test is reported OK and nothing after it runs. The
# functions behind them (QTest::qVerify, qCompare, ...) report to QtTest's own log, which
# nobody reads here. Use GoogleTest's assertions, and EXPECT_TRUE(QTest::qWaitFor(predicate,
# ms)) for a wait.
# Usage: check-test-macros.sh [folder ...]   (default: tests/ of the source tree)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 0 ] && set -- tests
names='QVERIFY[A-Z0-9_]*|QCOMPARE[A-Z0-9_]*|QTRY_[A-Z0-9_]+|QFAIL|QSKIP|QEXPECT_FAIL|QFETCH[A-Z0-9_]*|QTEST|QWARN'
names+='|qVerify|qCompare|qFail|qSkip|qExpectFail|qFetch|qData|qGlobalData|qElementData'
# One awk over all the files; comments may name the macros (this rule is explained in a
# few of them). Character and string literals are emptied before the comments are cut,
# so a "//" inside a string hides nothing after it. A /* */ comment, on one line or over
# several, counts as a space: one between a name and its "(" hides no call. A name that
# ends its line is held until the next line with code: when that one starts with "(",
# the name is a call split across lines, reported where the name stands.
# Not seen: a #define that renames a macro, a macro inside a raw string or a multi-line
# string.
if ! find "$@" -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.h' -o -name '*.hpp' \) -print0 |
  sort -z |
  xargs -0 -r awk -v names="$names" '
    BEGIN {
      call = "(^|[^A-Za-z0-9_])(" names ")[[:space:]]*[(]"
      tail = "(^|[^A-Za-z0-9_])(" names ")[[:space:]]*$"
    }
    FNR == 1 { held = ""; inblock = 0 }
    {
      line = $0
      gsub(/\047([^\047\\]|\\.)*\047/, "\047\047", line)
      gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
      # The comments cut: a line comment to the end, a block comment (maybe begun on an
      # earlier line) to a space.
      code = ""
      while (line != "") {
        if (inblock) {
          p = index(line, "*/")
          if (p == 0) { line = ""; break }
          line = substr(line, p + 2); inblock = 0; code = code " "
          continue
        }
        p = index(line, "/*"); q = index(line, "//")
        if (q > 0 && (p == 0 || q < p)) { code = code substr(line, 1, q - 1); break }
        if (p == 0) { code = code line; break }
        code = code substr(line, 1, p - 1); line = substr(line, p + 2); inblock = 1
      }
      line = code
    }
    held != "" && line ~ /[^[:space:]]/ {
      if (line ~ /^[[:space:]]*[(]/) { print held > "/dev/stderr"; bad = 1 }
      held = ""
    }
    line ~ call { printf "%s:%d: QtTest assertion in a GoogleTest file: %s\n", FILENAME, FNR, $0 > "/dev/stderr"; bad = 1 }
    line ~ tail { held = sprintf("%s:%d: QtTest assertion in a GoogleTest file: %s", FILENAME, FNR, $0) }
    END { exit bad }'; then
  echo "QtTest assertions return silently inside a GoogleTest test: use EXPECT_*/ASSERT_* and" \
       "EXPECT_TRUE(QTest::qWaitFor(...)) instead." >&2
  exit 1
fi
