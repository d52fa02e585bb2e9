#!/usr/bin/env bash
# Fails when a QtTest assertion macro stands in a test file. Every test program here runs
# under GoogleTest's main, where QCOMPARE, QVERIFY, QTRY_* and the others return from the
# test body silently on failure: the test is reported OK and nothing after it runs. Use
# GoogleTest's assertions, and EXPECT_TRUE(QTest::qWaitFor(predicate, ms)) for a wait.
# Usage: check-test-macros.sh [folder ...]   (default: tests/ of the source tree)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 0 ] && set -- tests
macros='(^|[^A-Za-z0-9_])(QVERIFY[A-Z0-9_]*|QCOMPARE[A-Z0-9_]*|QTRY_[A-Z0-9_]+|QFAIL|QSKIP|QEXPECT_FAIL|QFETCH[A-Z0-9_]*|QTEST|QWARN)[[:space:]]*[(]'
# One awk over all the files; line comments may name the macros (this rule is explained
# in a few of them). Character and string literals are emptied before the comment is cut,
# so a "//" inside a string hides nothing after it.
# Not seen: a macro name split from its "(" across lines, a #define that renames a macro,
# a macro inside a raw string; a macro named inside a /* */ comment is reported.
if ! find "$@" -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.h' -o -name '*.hpp' \) -print0 |
  sort -z |
  xargs -0 -r awk -v re="$macros" '
    {
      line = $0
      gsub(/\047([^\047\\]|\\.)*\047/, "\047\047", line)
      gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
      sub(/\/\/.*$/, "", line)
    }
    line ~ re { printf "%s:%d: QtTest assertion in a GoogleTest file: %s\n", FILENAME, FNR, $0 > "/dev/stderr"; bad = 1 }
    END { exit bad }'; then
  echo "QtTest assertions return silently inside a GoogleTest test: use EXPECT_*/ASSERT_* and" \
       "EXPECT_TRUE(QTest::qWaitFor(...)) instead." >&2
  exit 1
fi
