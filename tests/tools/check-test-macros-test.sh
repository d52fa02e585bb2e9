#!/usr/bin/env bash
# The test-file check fails on a QtTest assertion in a GoogleTest file, names the file and
# line, and passes GoogleTest assertions, QTest's helpers and a macro named in a comment.
set -euo pipefail
check="$(dirname "$0")/../../scripts/check-test-macros.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/sub"
# The macro names are put together here, so this file is no QtTest user to any scan.
q=Q
cat >"$dir/sub/CleanTest.cpp" <<CPP
#include <QTest>
#include <gtest/gtest.h>
// ${q}COMPARE(a, b) would return silently here; EXPECT_EQ does not.
TEST(Clean, Waits) {
  EXPECT_TRUE(QTest::qWaitFor([] { return true; }, 10));
  QTest::qWait(1);
  EXPECT_EQ(1, 1);
}
CPP
grep -q "^// ${q}COMPARE(a, b)" "$dir/sub/CleanTest.cpp" || { echo "the clean file lost its comment"; exit 1; }
bash "$check" "$dir" || { echo "a clean file was refused"; exit 1; }

fail() { echo "$1"; exit 1; }
# The macros, and the functions behind them called directly, with or without their namespace.
for macro in "${q}COMPARE(1, 2);" "${q}VERIFY(false);" "${q}TRY_COMPARE_WITH_TIMEOUT(n, 1, 300);" "${q}FAIL(\"x\");" \
             "${q}VERIFY2(ok, \"why\");" "QTest::qVerify(false, \"x\", \"\", __FILE__, __LINE__);" \
             "QTest::qCompare(1, 2, \"a\", \"b\", __FILE__, __LINE__);" "qVerify (false, \"x\", \"\", __FILE__, __LINE__);"; do
  printf '#include <gtest/gtest.h>\nTEST(Broken, Silent) {\n  int n = 0;\n  %s\n}\n' "$macro" >"$dir/sub/BrokenTest.cpp"
  if out=$(bash "$check" "$dir" 2>&1); then fail "not caught: $macro"; fi
  grep -q "BrokenTest.cpp:4:" <<<"$out" || fail "file and line not named for $macro: $out"
done
# A "//" inside a string on the same line hides nothing after it; a .cc file counts.
printf '#include <gtest/gtest.h>\nTEST(Broken, Url) {\n  const char* u = "http://x";\n  %sVERIFY(u);\n}\n' "$q" >"$dir/sub/BrokenTest.cpp"
printf 'TEST(Broken, Same) { const char* u = "a//b"; %sVERIFY(u); }\n' "$q" >"$dir/sub/SameLine.cc"
out=$(bash "$check" "$dir" 2>&1) && fail "not caught after a string holding //"
grep -q "BrokenTest.cpp:4:" <<<"$out" || fail "the macro below a string with // was not named: $out"
grep -q "SameLine.cc:1:" <<<"$out" || fail "a macro after a string with // in a .cc file was not named: $out"
rm "$dir/sub/SameLine.cc"
# A macro split from its "(" across lines (blank and comment lines between).
printf 'TEST(Broken, Split) {\n  %sVERIFY\n\n  // why\n      (false);\n}\n' "$q" >"$dir/sub/BrokenTest.cpp"
out=$(bash "$check" "$dir" 2>&1) && fail "not caught: a macro split from its ( across lines"
grep -q "BrokenTest.cpp:2:" <<<"$out" || fail "the split macro's line was not named: $out"
# A block comment between the name and its "(", on its line or over several.
printf 'TEST(Broken, Comment) {\n  %sVERIFY /* why */ (false);\n}\n' "$q" >"$dir/sub/BrokenTest.cpp"
out=$(bash "$check" "$dir" 2>&1) && fail "not caught: a block comment between a macro and its ("
grep -q "BrokenTest.cpp:2:" <<<"$out" || fail "the macro before a block comment was not named: $out"
printf 'TEST(Broken, Comment) {\n  %sCOMPARE /* why,\n     at length */\n    (1, 2);\n}\n' "$q" >"$dir/sub/BrokenTest.cpp"
out=$(bash "$check" "$dir" 2>&1) && fail "not caught: a block comment over lines between a macro and its ("
grep -q "BrokenTest.cpp:2:" <<<"$out" || fail "the macro before a block comment over lines was not named: $out"
# A macro named inside a block comment is no call, nor is code after the comment's end.
printf '/* %sCOMPARE(a, b) would\n   return silently; %sVERIFY(x) too */ int n = 0;\nTEST(Clean, C) { EXPECT_EQ(n, 0); }\n' "$q" "$q" >"$dir/sub/BrokenTest.cpp"
bash "$check" "$dir" || fail "a macro named in a block comment was refused"
# A name at a line's end followed by code that is no call, and a wait: both pass.
printf 'TEST(Clean, Names) {\n  auto f = &QTest::qWaitForWindowExposed;\n  int %sVERIFY_x = 0;\n  (void)f;\n}\n' "$q" >"$dir/sub/BrokenTest.cpp"
bash "$check" "$dir" || fail "a clean file with a wait and a name like a macro was refused"
# A shared test header counts as well.
rm "$dir/sub/BrokenTest.cpp"
printf 'inline void Helper() {\n  %sTRY_VERIFY(true);\n}\n' "$q" >"$dir/sub/Support.h"
if bash "$check" "$dir" 2>/dev/null; then fail "not caught in a header"; fi
echo "ok"
