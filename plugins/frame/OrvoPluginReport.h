#pragma once

// How an asset plug-in refuses a file that is there but cannot be used (cut short, a count or an
// offset past its end, a field out of its range): the engine's damaged-file report, naming the
// file as its resource group found it and what is wrong with it, so that the game can end its
// start with the file's name or, once it runs, go on without the file. The load that met it fails.

#include "Resource/OrvoResource.h"

// `kind` names the resource in the report's text ("Model", "Animation source"); `problem` says what
// is wrong with the file.
void OrvoPluginReportDamaged(const OrvoResource& resource, const char* kind, const char* problem,
                             const char* expression, const char* function, unsigned int line);

#define ORVO_PLUGIN_REPORT_DAMAGED(resource, kind, problem, expression) \
    OrvoPluginReportDamaged(resource, kind, problem, expression, __FUNCTION__, __LINE__)
