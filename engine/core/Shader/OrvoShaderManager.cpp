/*
 * Creates shaders and holds the defaults that passes and texture stages fall back on. The
 * constructor sets the defaults, builds the default shader and registers for group cleanup; the
 * destructor undoes this in reverse before it removes the remaining shaders. Presets are
 * translated into three filter types by one static function, which the preset setter also uses.
 */
#include "Shader/OrvoShaderManager.h"

#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoTechnique.h"

OrvoShaderManager::OrvoShaderManager() : m_eDefaultFillingMode(ORVOFILL_SOLID) {
    // The slots are magnification, minification and mip, indexed by ORVOFILTEROP. These values
    // equal the bilinear preset.
    m_eDefaultFiltering[0] = ORVOFTTYPE_LINEAR;
    m_eDefaultFiltering[1] = ORVOFTTYPE_LINEAR;
    m_eDefaultFiltering[2] = ORVOFTTYPE_POINT;
    m_pDefaultShader = Create(OrvoString("Default"), OrvoString(), nullptr, nullptr);
    if (!m_pDefaultShader.IsNull()) {
        if (OrvoTechnique* technique = m_pDefaultShader->CreateTechnique())
            if (OrvoPass* pass = technique->CreatePass()) pass->CreateTextureStage();
    }
    // The shaders of a group go when the group is destroyed.
    OrvoResourceGroupManager::RegisterGroupCleanup(this);
}

// Cleanup is unregistered first so that no group calls into a manager being torn down. The default
// shader's handle is released before RemoveAll; as a member it would otherwise keep its reference
// until after this body.
OrvoShaderManager::~OrvoShaderManager() {
    OrvoResourceGroupManager::UnregisterGroupCleanup(this);
    m_pDefaultShader.SetNull();
    RemoveAll();
}

OrvoResource* OrvoShaderManager::createImpl(const OrvoString& name, unsigned int handle,
                                            const OrvoString& group, OrvoManualResourceLoader* loader,
                                            const OrvoNameValuePairList* params) {
    return new OrvoShader(this, name.c_str(), handle, group.c_str(), loader, params);
}

// Writes types only when it returns true; for an unknown preset the array is left as it was.
bool OrvoShaderManager::GetPresetFiltering(ORVOTEXTUREFILTER preset, ORVOFILTERTYPE types[3]) {
    switch (preset) {
        case ORVOTEXTUREFILTER_NONE:
            types[0] = ORVOFTTYPE_POINT, types[1] = ORVOFTTYPE_POINT, types[2] = ORVOFTTYPE_NONE;
            return true;
        case ORVOTEXTUREFILTER_BILINEAR:
            types[0] = ORVOFTTYPE_LINEAR, types[1] = ORVOFTTYPE_LINEAR, types[2] = ORVOFTTYPE_POINT;
            return true;
        case ORVOTEXTUREFILTER_TRILINEAR:
            types[0] = ORVOFTTYPE_LINEAR, types[1] = ORVOFTTYPE_LINEAR, types[2] = ORVOFTTYPE_LINEAR;
            return true;
        case ORVOTEXTUREFILTER_ANISOTROPIC:
            types[0] = ORVOFTTYPE_ANISOTROPIC, types[1] = ORVOFTTYPE_ANISOTROPIC,
            types[2] = ORVOFTTYPE_LINEAR;
            return true;
    }
    return false;
}

void OrvoShaderManager::SetDefaultTextureFiltering(ORVOFILTEROP op, ORVOFILTERTYPE type) {
    // The range check keeps op inside the three-element array, since an enum can carry any
    // converted integer.
    if (op >= ORVOFILTEROP_MAG && op <= ORVOFILTEROP_MIP) m_eDefaultFiltering[op] = type;
}

void OrvoShaderManager::SetDefaultTextureFiltering(ORVOFILTERTYPE mag, ORVOFILTERTYPE min,
                                                   ORVOFILTERTYPE mip) {
    m_eDefaultFiltering[0] = mag;
    m_eDefaultFiltering[1] = min;
    m_eDefaultFiltering[2] = mip;
}

void OrvoShaderManager::SetDefaultTextureFiltering(ORVOTEXTUREFILTER preset) {
    ORVOFILTERTYPE types[3];
    // The local array is uninitialised, so it may be read only after the preset was recognised.
    if (GetPresetFiltering(preset, types)) SetDefaultTextureFiltering(types[0], types[1], types[2]);
}

ORVOFILTERTYPE OrvoShaderManager::GetDefaultTextureFiltering(ORVOFILTEROP op) const {
    // An op out of range gives ORVOFTTYPE_NONE instead of reading past the array.
    return op >= ORVOFILTEROP_MAG && op <= ORVOFILTEROP_MIP ? m_eDefaultFiltering[op] : ORVOFTTYPE_NONE;
}
