#!/usr/bin/env python3
"""Prints the sheets of a spreadsheet file as JSON, as xlrd reads them.

xlrd is independent of the writers under test. Cells: text -> string, number -> number, empty -> null.
"bold" lists the [row, column] of the cells whose font is bold.
Warnings from xlrd go to stderr; the tests expect none.
"""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

import xlrd

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def cell_value(cell):
    if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return None
    if cell.ctype in (xlrd.XL_CELL_TEXT, xlrd.XL_CELL_NUMBER):
        return cell.value
    raise ValueError("unexpected cell type %d" % cell.ctype)


def column_index(reference):
    letters = "".join(ch for ch in reference if ch.isalpha())
    index = 0
    for ch in letters:
        index = index * 26 + ord(ch) - ord("A") + 1
    return index - 1


def xlsx_bold_cells(path):
    """xlrd reads no formatting from .xlsx, so the styles are looked up in the package directly."""
    with zipfile.ZipFile(path) as package:
        styles = ET.fromstring(package.read("xl/styles.xml"))
        sheet = ET.fromstring(package.read("xl/worksheets/sheet1.xml"))
    fonts = styles.find(MAIN + "fonts").findall(MAIN + "font")
    bold_fonts = [font.find(MAIN + "b") is not None for font in fonts]
    xfs = styles.find(MAIN + "cellXfs").findall(MAIN + "xf")
    bold_xfs = [bold_fonts[int(xf.get("fontId", "0"))] for xf in xfs]
    cells = []
    for row in sheet.iter(MAIN + "row"):
        for cell in row.findall(MAIN + "c"):
            if bold_xfs[int(cell.get("s", "0"))]:
                cells.append([int(row.get("r")) - 1, column_index(cell.get("r"))])
    return cells


def xls_bold_cells(book, sheet):
    cells = []
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            xf = book.xf_list[sheet.cell_xf_index(r, c)]
            if sheet.cell_type(r, c) != xlrd.XL_CELL_EMPTY and book.font_list[xf.font_index].weight >= 700:
                cells.append([r, c])
    return cells


def main():
    path = sys.argv[1]
    is_xlsx = zipfile.is_zipfile(path)
    book = xlrd.open_workbook(path, logfile=sys.stderr, formatting_info=not is_xlsx)
    sheets = []
    for sheet in book.sheets():
        sheets.append({
            "name": sheet.name,
            "nrows": sheet.nrows,
            "ncols": sheet.ncols,
            "cells": [[cell_value(sheet.cell(r, c)) for c in range(sheet.ncols)] for r in range(sheet.nrows)],
            "bold": xlsx_bold_cells(path) if is_xlsx else xls_bold_cells(book, sheet),
        })
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
