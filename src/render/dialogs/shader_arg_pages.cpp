// The common ground of the material editor's argument pages: aiming a
// page at an argument, reading its type, the texts of range limits, and
// the page of each kind.
#include "render/dialogs/shader_arg_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/international_strings.h"
#include "base/string_utils.h"
#include "render/dialogs/choice_pages.h"
#include "render/dialogs/colour_page.h"
#include "render/dialogs/coordinate_pages.h"
#include "render/dialogs/number_pages.h"
#include "render/dialogs/shader_page.h"
#include "render/shader.h"

namespace {

// Entry in the strings file; both limit formatters put the sign of the open side in front of its
// text.
constexpr unsigned kUnboundedText = 2852;

} // namespace

ShArgCtlPage::ShArgCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData)
    : qozCtlPage(dialog, userData, "", userData), m_editor(dialog)
{
}

// The type is cleared after the base has shown or hidden the controls, so a derived page must call
// readType on each showing. Until it does, code that tests the type, such as
// ShaderCtlPage::_EditShader with its 52, does nothing.
void ShArgCtlPage::Activate(short show, short setFocus)
{
    qozCtlPage::Activate(show, setFocus);
    m_argType = 0;
}

// Null becomes the empty name and a longer one is cut. The type read for the previous argument
// stays until the next Activate clears it.
void ShArgCtlPage::SetArgName(const char* name)
{
    std::snprintf(m_argName, sizeof m_argName, "%s", name != nullptr ? name : "");
}

// Stores the type only on success. With no work shader, an argument the shader does not know or a
// type not in the list, m_argType keeps its earlier value, which is 0 right after Activate.
bool ShArgCtlPage::readType(std::initializer_list<unsigned> types)
{
    unsigned type = 0;
    if (Shader() == nullptr || Shader()->GetArgType(m_argName, type) == 0) return false;
    if (std::find(types.begin(), types.end(), type) == types.end()) return false;
    m_argType = type;
    return true;
}

bool ShArgCtlPage::hasRange(short which) const
{
    return Shader() != nullptr && Shader()->HasRange(m_argName, which) != 0;
}

// The value is not looked at for an open limit. An unsigned 4294967295 widened by the caller
// prints as itself, not as -1.
std::string RMD_FmtLimit(long long value, bool unbounded, bool isMaximum)
{
    if (unbounded) return std::string(isMaximum ? "+" : "-") + ISTR_Text(kUnboundedText);
    return std::to_string(value);
}

std::string RMD_FmtLimit(double value, bool unbounded, bool isMaximum)
{
    if (unbounded) return std::string(isMaximum ? "+" : "-") + ISTR_Text(kUnboundedText);
    char text[64] = "";
    STR_Format(value, text, short(sizeof text - 1), 1, 0);
    return text;
}

std::string RMD_FmtTriple(const std::string& a, const std::string& b, const std::string& c)
{
    return "[" + a + ", " + b + ", " + c + "]";
}

std::string RMD_FmtMinMax(const std::string& minimum, const std::string& maximum) { return minimum + " to " + maximum; }

// The number of the kind becomes the page's user data. A kind without a case gives null, so the
// result has to be tested; otherwise the caller owns the page.
std::unique_ptr<ShArgCtlPage> RMD_MakeArgPage(ShArgPageKind kind, qozRenderMaterialDlgC* editor)
{
    const unsigned data = unsigned(kind);
    switch (kind) {
    case ShArgPageKind::Enum: return std::make_unique<EnumCtlPage>(editor, data);
    case ShArgPageKind::Int: return std::make_unique<IntCtlPage>(editor, data);
    case ShArgPageKind::Float: return std::make_unique<FloatCtlPage>(editor, data);
    case ShArgPageKind::Color: return std::make_unique<ColorCtlPage>(editor, data);
    case ShArgPageKind::Point: return std::make_unique<PointCtlPage>(editor, data);
    case ShArgPageKind::Vector: return std::make_unique<VectorCtlPage>(editor, data);
    case ShArgPageKind::Bool: return std::make_unique<BoolCtlPage>(editor, data);
    case ShArgPageKind::Shader: return std::make_unique<ShaderCtlPage>(editor, data);
    case ShArgPageKind::String: return std::make_unique<StringCtlPage>(editor, data);
    case ShArgPageKind::Bounds: return std::make_unique<BoundsCtlPage>(editor, data);
    default: return nullptr;
    }
}
