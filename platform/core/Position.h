#pragma once
// An opaque place in a list or map, as the class library's iteration
// protocol hands them out: null means "no more".

struct VelkoryPositionTag;
using POSITION = VelkoryPositionTag*;
