#include "platform/ui/FontMapping.h"

#include <QFont>
#include <QFontInfo>
#include <QStringList>

#include <cstring>

#include "platform/core/TextCodec.h"

namespace {

constexpr const char* kMingFace = "AR PL UMing CN";
constexpr const char* kHeiFace = "WenQuanYi Zen Hei";

struct FaceRule {
    const char* face; // GBK at run time
    std::vector<std::string> families;
};

const std::vector<FaceRule>& Rules()
{
    static const std::vector<FaceRule> rules = {
        {"宋体", {kMingFace, kHeiFace}},
        {"新宋体", {kMingFace, kHeiFace}},
        {"SimSun", {kMingFace, kHeiFace}},
        {"NSimSun", {kMingFace, kHeiFace}},
        {"仿宋_GB2312", {kMingFace, kHeiFace}},
        {"楷体_GB2312", {kMingFace, kHeiFace}},
        {"黑体", {kHeiFace, kMingFace}},
        {"SimHei", {kHeiFace, kMingFace}},
        {"Arial", {"DejaVu Sans", "Nimbus Sans", kHeiFace}},
        {"MS Sans Serif", {"DejaVu Sans", "Nimbus Sans", kHeiFace}},
        {"MS Shell Dlg", {"DejaVu Sans", "Nimbus Sans", kHeiFace}},
        {"Tahoma", {"DejaVu Sans", "Nimbus Sans", kHeiFace}},
        {"Verdana", {"DejaVu Sans", "Nimbus Sans", kHeiFace}},
        {"Times New Roman", {"DejaVu Serif", "Nimbus Roman", kMingFace}},
        {"MS Serif", {"DejaVu Serif", "Nimbus Roman", kMingFace}},
        {"Courier New", {"DejaVu Sans Mono", "Nimbus Mono PS", kMingFace}},
        {"System", {kMingFace, kHeiFace}},
    };
    return rules;
}

} // namespace

std::vector<std::string> FontFamiliesForFace(const CString& faceName)
{
    for (const FaceRule& rule : Rules()) {
        if (faceName.CompareNoCase(rule.face) == 0)
            return rule.families;
    }
    // A face installed under its own name is used as it is.
    if (faceName.IsEmpty())
        return {kMingFace, kHeiFace};
    return {Utf8FromGbk(faceName), kMingFace, kHeiFace};
}

std::string InstalledFamilyForFace(const CString& faceName)
{
    QStringList families;
    for (const std::string& f : FontFamiliesForFace(faceName))
        families << QString::fromStdString(f);
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(16);
    return QFontInfo(font).family().toStdString();
}
