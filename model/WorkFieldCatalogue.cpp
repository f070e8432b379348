/*
 * Turns a work's fields into names and display texts. One table indexed by field id serves both
 * the lookup of a name by id and the search for an id by name; the header's caption and label
 * position lists are also filled here. CWork::GetFieldText picks a member by field id and hands
 * dates, spans, relations and resources to small formatters, most of which take the time unit so
 * that values appear in days or hours. Unknown ids and unset dates give an empty text, not an
 * error.
 */
#include "model/WorkFieldCatalogue.h"

#include "model/DateMath.h"
#include "model/Res.h"
#include "model/Work.h"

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
        // The placeholder "<无>" is matched like any other name and gives id 39, so a successful
        // search does not prove that the field has a text.
        if (strName == kFixedFieldNames[id]) {
            nFieldId = id;
            return true;
        }
    }
    return false;
}

} // namespace WorkFieldCatalogue

// The order here is not that of the field ids: "工作代码" is entry 1 but has id 0. An index into this
// list must therefore not be used as an id, but every caption also occurs among the fixed names,
// so FindFixedFieldId can translate it.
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

// The texts of a work's fields, in a project of the given time unit.

namespace {

// The unit decides the precision: 2 pm on 5 March 2024 reads 2024-03-05 in days and 2024-03-05-14
// in hours. With another unit the text is empty.
CString DateText(const COleDateTime& date, int nUnit)
{
    if (nUnit == DateMath::UNIT_DAY)
        return date.Format("%Y-%m-%d");
    if (nUnit == DateMath::UNIT_HOUR)
        return date.Format("%Y-%m-%d-%H");
    return CString();
}

// A stored date, empty when unset.
CString StoredDateText(const COleDateTime& date, int nUnit)
{
    return DateMath::IsUnset(date) ? CString() : DateText(date, nUnit);
}

// A stored exclusive finish shown one unit earlier, empty when unset.
CString FinishText(const COleDateTime& stored, const COleDateTime& shown, int nUnit)
{
    return DateMath::IsUnset(stored) ? CString() : DateText(shown, nUnit);
}

CString SpanText(const COleDateTimeSpan& span, int nUnit)
{
    if (nUnit != DateMath::UNIT_DAY && nUnit != DateMath::UNIT_HOUR)
        return CString();
    CString text;
    text.Format("%lld", DateMath::WholeUnits(span.m_span, nUnit));
    return text;
}

// Joins the relations with commas, each as work code, type and lag. A10 with FS and no lag, then
// B20 with SS and a lag of two units, gives "A10FS,B20SS+2". Being a template, it serves both the
// predecessor and the successor array.
template <class Array>
CString RelationsText(const Array& relations, int nUnit)
{
    CString text;
    for (INT_PTR i = 0; i < relations.GetSize(); ++i) {
        const auto* relat = relations.GetAt(i);
        if (i > 0)
            text += ",";
        text += relat->m_strWorkCode;
        text += CWork::GetRelationTypeName(relat->m_nType);
        // With a unit other than day or hour the lag counts as zero, so the relation still appears
        // but without a lag.
        const long long lag = nUnit == DateMath::UNIT_DAY || nUnit == DateMath::UNIT_HOUR
                                  ? DateMath::WholeUnits(relat->m_spanLag.m_span, nUnit)
                                  : 0;
        if (lag != 0)
            text.AppendFormat("+%lld", lag);
    }
    return text;
}

// The lists may hold null or records of other classes, so the kind is tested before the cast and
// whatever is not a CRes is skipped.
CString ResourcesText(const CResourceRecordArray& records)
{
    CString text;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const CObject* record = records.GetAt(i);
        if (record != nullptr && record->IsKindOf(RUNTIME_CLASS(CRes)))
            text += static_cast<const CRes*>(record)->GetFieldText();
    }
    return text;
}

// The format must hold exactly one conversion, and that for a double, because the value goes
// through a variadic call that cannot check it.
CString NumberText(const char* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

CString IntText(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

} // namespace

// FS is also the answer for any unknown number, so a relation's text never lacks a type.
CString CWork::GetRelationTypeName(int nType)
{
    switch (nType) {
    case relationFF:
        return "FF";
    case relationSF:
        return "SF";
    case relationSS:
        return "SS";
    default:
        return "FS";
    }
}

// Constraint types count from 1 and the array from 0: type 1 takes the first name and type 9 the
// last. Zero and numbers out of range read as no constraint.
CString CWork::GetConstraintName(int nType)
{
    static const char* const kNames[] = {"计划开始于",       "必须开始于",       "必须完成于",
                                         "不得晚于...开始", "不得晚于...完成", "不得早于...开始",
                                         "不得早于...完成", "越早越好",         "越晚越好"};
    if (nType >= 1 && nType <= 9)
        return kNames[nType - 1];
    return "<没有限制>";
}

// nSubIndex matters only for FIELD_CODE_VALUE; nUnit only for dates, spans and relations.
CString CWork::GetFieldText(int nFieldId, int nSubIndex, int nUnit) const
{
    const CTimeInfo& t = m_time;
    switch (nFieldId) {
    case FIELD_CODE:
        return m_strCode;
    case FIELD_NAME:
        return m_info.m_strName;
    case FIELD_FOREIGN_NAME:
        return m_info.m_strForeignName;
    case FIELD_CALENDAR_CODE:
        return m_strCalendarCode;
    case FIELD_TYPE: {
        static const char* const kTypes[] = {"普通工作", "辅助工作", "里程牌工作"};
        return m_nType >= 0 && m_nType <= 2 ? CString(kTypes[m_nType]) : CString();
    }
    // Finishes are stored as exclusive ends, so the getter supplies the date to show while the
    // stored one only tells whether it is set. In days, a finish stored as 11 March is shown as 10
    // March; using StoredDateText here would show it a day late.
    case FIELD_EARLY_FINISH:
        return FinishText(t.m_dtEarlyFinish, t.GetEarlyFinish(nUnit), nUnit);
    case FIELD_EARLY_START:
        return StoredDateText(t.m_dtEarlyStart, nUnit);
    case FIELD_TOTAL_FLOAT:
        return SpanText(t.m_spanTotalFloat, nUnit);
    case FIELD_LATE_START:
        return StoredDateText(t.m_dtLateStart, nUnit);
    case FIELD_LATE_FINISH:
        return FinishText(t.m_dtLateFinish, t.GetLateFinish(nUnit), nUnit);
    case FIELD_FREE_FLOAT:
        return SpanText(t.m_spanFreeFloat, nUnit);
    case FIELD_PLAN_DURATION:
        return SpanText(t.m_spanPlanDuration, nUnit);
    case FIELD_ACTUAL_DURATION:
        // A zero actual duration is left blank, whereas the other spans go to SpanText without
        // this test.
        return t.m_spanActualDuration.m_span == 0.0 ? CString() : SpanText(t.m_spanActualDuration, nUnit);
    case FIELD_PLAN_FINISH:
        return FinishText(t.m_dtPlanFinish, t.GetPlanFinish(nUnit), nUnit);
    case FIELD_ACTUAL_FINISH:
        return FinishText(t.m_dtActualFinish, t.GetActualFinish(nUnit), nUnit);
    case FIELD_PLAN_START:
        return StoredDateText(t.m_dtPlanStart, nUnit);
    case FIELD_ACTUAL_START:
        return StoredDateText(t.m_dtActualStart, nUnit);
    case FIELD_CONSTRAINT:
        return GetConstraintName(t.m_nConstraintType);
    case FIELD_CONSTRAINT_DATE: {
        int type = 0;
        COleDateTime date;
        // GetConstraint is asked last, only when a type and a date are both present. It fills in
        // the date to show, and if it returns false the text stays empty.
        if (t.m_nConstraintType == 0 || DateMath::IsUnset(t.m_dtConstraint) || !t.GetConstraint(nUnit, type, date))
            return CString();
        return DateText(date, nUnit);
    }
    case FIELD_REMAINING:
        return SpanText(t.m_spanRemaining, nUnit);
    case FIELD_PERCENT_COMPLETE:
        return IntText(t.m_nPercentComplete) + "%";
    case FIELD_PREDECESSORS:
        return RelationsText(m_arrPredecessors, nUnit);
    case FIELD_SUCCESSORS:
        return RelationsText(m_arrSuccessors, nUnit);
    case FIELD_PLAN_RESOURCES:
        return ResourcesText(m_resource.m_arrPlanned);
    case FIELD_BUDGET_RESOURCES:
        return ResourcesText(m_resource.m_arrBudget);
    case FIELD_ACTUAL_RESOURCES:
        return ResourcesText(m_resource.m_arrActual);
    case FIELD_CODE_VALUE:
        // The sub-index is a position in this work's own list of codes, so one beyond its end
        // gives an empty text instead of reading past the array.
        if (nSubIndex < 0 || nSubIndex >= m_arrWorkCodes.GetSize())
            return CString();
        return m_arrWorkCodes.GetAt(nSubIndex)->m_strValue;
    case FIELD_QUANTITY:
        return NumberText("%0.3f", m_fQuantity);
    case FIELD_COMPLETED_QUANTITY:
        return NumberText("%0.3f", m_fCompletedQuantity);
    case FIELD_QUANTITY_RATE:
        return IntText(m_nQuantityRate);
    case FIELD_QUANTITY_UNIT:
        return m_strQuantityUnit;
    case FIELD_ELEVATION:
        return m_info.m_strElevation;
    case FIELD_FLOW_SECTION:
        return m_info.m_strFlowSection;
    case FIELD_START_AXIS:
        return m_info.m_strStartAxis;
    case FIELD_END_AXIS:
        return m_info.m_strEndAxis;
    case FIELD_CATEGORY:
        return m_info.m_strCategory;
    case FIELD_IMAGE_PROGRESS:
        return m_info.m_strImageProgress;
    case FIELD_LABOUR:
        return IntText(m_nLabour);
    default:
        // 27, 39 (no field), 40 and 41 (amounts, not shown) and unknown ids.
        return CString();
    }
}
