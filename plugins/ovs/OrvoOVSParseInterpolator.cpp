// Animated parameters: an attribute that names an interpolator type binds a new interpolator
// of that type and opens its block of key lines; inside it, a component name with a type binds
// a nested interpolator to that component of a composite one.

#include <vector>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoInterpolatorController.h"
#include "Math/OrvoInterpolatorManager.h"
#include "Shader/OrvoPass.h"
#include "ovs/OrvoOVSParseContext.h"
#include "ovs/OrvoOVSVocabulary.h"

using OrvoOVSText::CutOnce;
using OrvoOVSText::Words;

namespace {

OrvoSharedPtr<OrvoInterpolator> MakeInterpolator(const OrvoString& type) {
    OrvoInterpolatorManager* manager = OrvoInterpolatorManager::GetSingletonPtr();
    return manager ? manager->CreateInterpolator(type) : OrvoSharedPtr<OrvoInterpolator>();
}

}  // namespace

bool OrvoOVSParseContext::animate(OrvoInterpolatorController* owner, const char* parameter,
                                  const OrvoString& params, const OrvoString& message,
                                  unsigned int clearBits) {
    OrvoString type, rest;
    CutOnce(params, type, rest);
    OrvoSharedPtr<OrvoInterpolator> interpolator = MakeInterpolator(type);
    if (interpolator.IsNull()) {
        report(message);
        return false;
    }
    if (!owner) return skipBlock();
    // A type whose values do not fit the parameter is refused by the owner: nothing is bound
    // and the block of keys meant for it is passed over.
    if (!owner->SetInterpolator(parameter, interpolator)) {
        report(message);
        return skipBlock();
    }
    if (clearBits && m_pPass) m_pPass->SetVertexColorUsage(m_pPass->GetVertexColorUsage() & ~clearBits);
    m_nInterpolator = 0;
    m_pInterpolators[0] = interpolator.Get();
    m_nSavedState = m_nState;
    m_nState = STATE_INTERPOLATOR;
    return true;
}

bool OrvoOVSParseContext::parseKey(const OrvoString& params) {
    OrvoInterpolator* current = m_pInterpolators[m_nInterpolator];
    if (!current) return false;
    const std::vector<OrvoString> words = Words(params);
    const size_t count = static_cast<size_t>(current->GetDataSize()) / sizeof(float);
    if (words.size() < count + 1) {
        report(OrvoString("Bad key attribute, wrong number of parameters: ") + params);
        return false;
    }
    std::vector<float> values(count > 0 ? count : 1, 0.0f);
    for (size_t i = 0; i < count; ++i) values[i] = OrvoStringConverter::ToFloat(words[i + 1]);
    current->AddKeyFrame(OrvoStringConverter::ToFloat(words[0]), values.data());
    return false;
}

bool OrvoOVSParseContext::interpolatorLine(const OrvoString& line) {
    OrvoString first, rest;
    CutOnce(line, first, rest);
    const KeywordTable& table = m_Tables[TABLE_INTERPOLATOR];
    KeywordTable::const_iterator found = table.find(first);
    if (found != table.end()) return (this->*found->second)(rest);
    const OrvoString unrecognized = OrvoString("Unrecognized interpolator command: ") + line;
    OrvoString type, more;
    CutOnce(rest, type, more);
    OrvoSharedPtr<OrvoInterpolator> nested =
        rest.Length() ? MakeInterpolator(type) : OrvoSharedPtr<OrvoInterpolator>();
    if (nested.IsNull()) {
        report(unrecognized);
        return false;
    }
    // Only a composite interpolator has components, and the stack holds four levels.
    OrvoInterpolator* current = m_pInterpolators[m_nInterpolator];
    OrvoInterpolatorController* controller = current ? current->GetController() : nullptr;
    if (m_nInterpolator + 1 >= kInterpolatorSlots || !controller ||
        !controller->SetInterpolator(first.c_str(), nested)) {
        report(unrecognized);
        return skipBlock();
    }
    m_pInterpolators[++m_nInterpolator] = nested.Get();
    return true;
}

void OrvoOVSParseContext::closeInterpolator() {
    if (m_nInterpolator > 0) {
        m_pInterpolators[m_nInterpolator--] = nullptr;
        return;
    }
    m_nState = m_nSavedState;
    m_nSavedState = STATE_TOP;
    m_pInterpolators[0] = nullptr;
}
