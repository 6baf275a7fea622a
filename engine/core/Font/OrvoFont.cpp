/*
 * Builds the resource part of a font: both constructors pass the base no loader and no parameters,
 * and the copy then takes over load state and data stream.
 */
#include "Font/OrvoFont.h"

OrvoFont::OrvoFont(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
                   const OrvoString& group)
    : OrvoResource(manager, name.c_str(), group.c_str(), handle, nullptr, nullptr) {}

OrvoFont::OrvoFont(const OrvoFont& other)
    : OrvoResource(other.m_pManager, other.m_strName.c_str(), other.m_strGroup.c_str(), other.m_nHandle,
                   nullptr, nullptr) {
    m_eState = other.m_eState;
    m_bKeepDataStream = other.m_bKeepDataStream;
    m_pDataStream = other.m_pDataStream;
}

OrvoFont::~OrvoFont() {}
