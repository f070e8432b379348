#pragma once
// The check a grid dialog runs over its rows before it closes: in every
// data row the required columns are either all filled or all empty, and an
// optional column may be filled only in a row whose required columns are.
// The first row that breaks the rule is reported in a message box with the
// error icon under "错误": prefix + n + "行数据有错,列数据不能为空。", n
// counted from 1 below the header; the prefix is "第" or a table's name
// followed by "第" ("编码表第", "分类表第", "分组条件表第", "排序方式表第").

#include <vector>

#include "platform/core/String.h"
#include "platform/ui/FlexGrid.h"

// The number of the first bad row, after its message, with the focus on the
// grid; 0 when every row passes. A cell of blanks counts as empty.
int CheckGridRows(CFlexGrid& grid, const std::vector<long>& required, const std::vector<long>& optional = {},
                  LPCTSTR lpszPrefix = "第");

// An integer cell limited to 1 to 256 (code order, annotation rows): FALSE,
// after "数据输入错误？你必须输入1-256的整数！", for anything else.
BOOL CheckWholeNumber1To256(const CString& text);
