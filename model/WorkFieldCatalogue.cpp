#include "model/WorkFieldCatalogue.h"

namespace {

// Index = field id. Id 26 takes the name of a classification code and id 27
// has none, so neither can be found by name here.
const char* const kFixedFieldNames[WORK_FIELD_COUNT] = {
    "工作代码",     "工作名称",     "外文名称",     "日历代码",     "工作类型",
    "最早结束时间", "最早开始时间", "总时差",       "最迟开始时间", "最迟结束时间",
    "自由时差",     "计划持续时间", "实际持续时间", "计划结束时间", "实际结束时间",
    "计划开始时间", "实际开始时间", "限制条件",     "限制的时间",   "剩余时间",
    "完成率",       "紧前关系",     "紧后关系",     "计划资源",     "预算资源",
    "实际资源",     "",             "",             "工程量",       "完成工程量",
    "工程量完成率", "工程量单位",   "标高",         "流水段号",     "起始轴线",
    "结束轴线",     "工作类别",     "计划形象进度", "劳动力",       "<无>",
    "合同金额",     "实际金额",
};

} // namespace

namespace WorkFieldCatalogue {

CString GetFixedFieldName(int nFieldId)
{
    if (nFieldId < 0 || nFieldId >= WORK_FIELD_COUNT)
        return CString();
    return CString(kFixedFieldNames[nFieldId]);
}

bool FindFixedFieldId(const CString& strName, int& nFieldId)
{
    for (int id = 0; id < WORK_FIELD_COUNT; ++id) {
        if (id == FIELD_CODE_VALUE || id == FIELD_UNUSED_27)
            continue;
        if (strName == kFixedFieldNames[id]) {
            nFieldId = id;
            return true;
        }
    }
    return false;
}

} // namespace WorkFieldCatalogue

const CString g_strWorkFieldNames[WORK_FIELD_NAME_COUNT] = {
    "<无>",         "工作代码",     "工作名称",     "最早开始时间", "最早结束时间",
    "最迟开始时间", "最迟结束时间", "自由时差",     "总时差",       "计划持续时间",
    "完成率",       "劳动力",       "紧前关系",     "紧后关系",     "工程量",
    "完成工程量",   "工程量单位",   "工程量完成率", "剩余时间",     "工作类型",
    "日历代码",     "合同金额",     "实际金额",     "限制条件",     "限制的时间",
    "实际持续时间", "计划开始时间", "计划结束时间", "实际开始时间", "实际结束时间",
};

const CString g_strLabelPositions[LABEL_POSITION_COUNT] = {
    "顶部", "底部", "顶部-左边", "顶部-右边", "底部-左边", "底部-右边", "左边", "右边", "最左边", "最右边",
};
