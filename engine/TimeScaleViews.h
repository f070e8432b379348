#pragma once
// Implemented by a document that can refresh only the views drawn on the
// time scale (bar chart, time-scaled arrow view, ruler, labour curve). A
// document without it gets a full update instead.

class ITimeScaleViews {
public:
    virtual ~ITimeScaleViews() = default;
    virtual void UpdateTimeScaleViews() = 0;
};
