#pragma once

// The manager of shaders. It owns the default shader "Default" (one technique, one pass, one
// texture stage) and the default filling mode and texture filtering that passes and stages use
// until they set their own.

#include "Common/OrvoExport.h"
#include "Common/OrvoSingleton.h"
#include "Resource/OrvoResourceManager.h"
#include "Shader/OrvoRenderEnums.h"
#include "Shader/OrvoShader.h"

class ORVO_EXPORT OrvoShaderManager : public OrvoResourceManager, public OrvoSingleton<OrvoShaderManager> {
public:
    OrvoShaderManager();
    ~OrvoShaderManager() override;

    OrvoShaderPtr GetDefaultShader() const { return m_pDefaultShader; }

    // An op other than 0..2 or an unknown preset changes nothing.
    void SetDefaultTextureFiltering(ORVOFILTEROP op, ORVOFILTERTYPE type);
    void SetDefaultTextureFiltering(ORVOFILTERTYPE mag, ORVOFILTERTYPE min, ORVOFILTERTYPE mip);
    void SetDefaultTextureFiltering(ORVOTEXTUREFILTER preset);
    ORVOFILTERTYPE GetDefaultTextureFiltering(ORVOFILTEROP op) const;
    // The magnification, minification and mip filters of a preset; false for an unknown one.
    static bool GetPresetFiltering(ORVOTEXTUREFILTER preset, ORVOFILTERTYPE types[3]);
    void SetDefaultFillingMode(ORVOFILL mode) { m_eDefaultFillingMode = mode; }
    ORVOFILL GetDefaultFillingMode() const { return m_eDefaultFillingMode; }

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;

private:
    ORVOFILL m_eDefaultFillingMode;
    ORVOFILTERTYPE m_eDefaultFiltering[3];
    OrvoShaderPtr m_pDefaultShader;
};
