#!/usr/bin/python3
"""The program's tables that the C++ tests need, written from
wheezle_tables.py, so that every test reads the same one.

usage: tables_to_cpp.py OUT_H
"""
import os
import sys

from tests.desktop import wheezle_tables as tables  # beside this script, on its path


def main(out):
    lines = ["// Made by tests/desktop/tables_to_cpp.py from tests/desktop/wheezle_tables.py: do not edit.",
             "#pragma once", "", "namespace tables {", "",
             "struct Key {", "    unsigned int id;", "    const char *label;", "    unsigned int hertz;",
             "    int row, column;", "    int x, y;  // dialog units; every key is %d x %d" % tables.KEY_SIZE, "};",
             "",
             "// The template's order: row by row from the top, left to right.",
             "inline constexpr Key kKeys[] = {"]
    for row, keys in enumerate(tables.KEY_ROWS):
        for column, (ident, label, hertz) in enumerate(keys):
            lines.append('    {%d, "%s", %d, %d, %d, %d, %d},' % (ident, label, hertz, row, column,
                                                                 tables.KEY_COLUMNS_X[column], tables.KEY_ROWS_Y[row]))
    lines += ["};",
              "inline constexpr int kRows = %d;" % len(tables.KEY_ROWS),
              "inline constexpr int kColumns = %d;" % len(tables.KEY_ROWS[0]),
              "inline constexpr int kDurationAtStart = %d;" % tables.DURATION_AT_START,
              "inline constexpr int kDurationLowest = %d;" % tables.DURATION_RANGE[0],
              "inline constexpr int kDurationHighest = %d;" % tables.DURATION_RANGE[1],
              "", "}  // namespace tables", ""]
    text = "\n".join(lines)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    if not os.path.exists(out) or open(out).read() != text:
        with open(out, "w") as f:
            f.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
