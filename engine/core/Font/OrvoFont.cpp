#include "Font/OrvoFont.h"

OrvoFont::OrvoFont(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
                   const OrvoString& group)
    : OrvoResource(manager, name.c_str(), group.c_str(), handle, nullptr, nullptr) {}

OrvoFont::~OrvoFont() {}
