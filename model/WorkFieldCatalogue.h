#pragma once
// The displayable properties of a work, named by field id. Tables, labels,
// node boxes, filters and sorts all refer to a work's fields through these ids.

#include "platform/core/String.h"

enum WorkFieldId : int {
    FIELD_CODE = 0,
    FIELD_NAME = 1,
    FIELD_FOREIGN_NAME = 2,
    FIELD_CALENDAR_CODE = 3,
    FIELD_TYPE = 4,
    FIELD_EARLY_FINISH = 5,
    FIELD_EARLY_START = 6,
    FIELD_TOTAL_FLOAT = 7,
    FIELD_LATE_START = 8,
    FIELD_LATE_FINISH = 9,
    FIELD_FREE_FLOAT = 10,
    FIELD_PLAN_DURATION = 11,
    FIELD_ACTUAL_DURATION = 12,
    FIELD_PLAN_FINISH = 13,
    FIELD_ACTUAL_FINISH = 14,
    FIELD_PLAN_START = 15,
    FIELD_ACTUAL_START = 16,
    FIELD_CONSTRAINT = 17,
    FIELD_CONSTRAINT_DATE = 18,
    FIELD_REMAINING = 19,
    FIELD_PERCENT_COMPLETE = 20,
    FIELD_PREDECESSORS = 21,
    FIELD_SUCCESSORS = 22,
    FIELD_PLAN_RESOURCES = 23,
    FIELD_BUDGET_RESOURCES = 24,
    FIELD_ACTUAL_RESOURCES = 25,
    FIELD_CODE_VALUE = 26, // sub-index = position of the classification code
    FIELD_UNUSED_27 = 27,
    FIELD_QUANTITY = 28,
    FIELD_COMPLETED_QUANTITY = 29,
    FIELD_QUANTITY_RATE = 30,
    FIELD_QUANTITY_UNIT = 31,
    FIELD_ELEVATION = 32,
    FIELD_FLOW_SECTION = 33,
    FIELD_START_AXIS = 34,
    FIELD_END_AXIS = 35,
    FIELD_CATEGORY = 36,
    FIELD_IMAGE_PROGRESS = 37,
    FIELD_LABOUR = 38,
    FIELD_NONE = 39,
    FIELD_CONTRACT_AMOUNT = 40,
    FIELD_ACTUAL_AMOUNT = 41,
    WORK_FIELD_COUNT = 42,
};

namespace WorkFieldCatalogue {

// The fixed display name of a field id; empty for id 26 (its name is a
// classification code's), for 27 and for ids outside the catalogue.
CString GetFixedFieldName(int nFieldId);

// Byte-exact search of the fixed names (ids 0-25 and 28-41). Writes the id
// and returns true on a match; leaves nFieldId alone otherwise.
bool FindFixedFieldId(const CString& strName, int& nFieldId);

} // namespace WorkFieldCatalogue

// Captions the settings dialogs list for work-table columns and labels.
constexpr int WORK_FIELD_NAME_COUNT = 30;
extern const CString g_strWorkFieldNames[WORK_FIELD_NAME_COUNT];

// Places of a text label around a diagram element; the index is the position
// code of a label.
constexpr int LABEL_POSITION_COUNT = 10;
extern const CString g_strLabelPositions[LABEL_POSITION_COUNT];
