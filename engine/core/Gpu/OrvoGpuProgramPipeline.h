#pragma once

// What a pass draws with for one program kind: the program and the parameter set the pass
// gives it.

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Gpu/OrvoGpuProgram.h"

class ORVO_EXPORT OrvoGpuProgramPipeline {
public:
    ORVO_HEAP_OPERATORS

    OrvoGpuProgramPipeline() {}
    // Takes the source's program and shares its parameter set: every pass with a program needs
    // one, and the copy keeps the constants the source's creator wrote.
    OrvoGpuProgramPipeline(const OrvoGpuProgramPipeline& source);
    OrvoGpuProgramPipeline& operator=(const OrvoGpuProgramPipeline&) = delete;

    // Takes the program; replaces the parameter set by one the program makes when newParameters
    // is set or there is none yet. An empty program leaves the parameter set as it is.
    void SetProgram(const OrvoGpuProgramPtr& program, bool newParameters);
    // The program of that name or resource handle in the GPU program manager.
    void SetProgram(const OrvoString& name, bool newParameters);
    void SetProgram(unsigned int handle, bool newParameters);

    const OrvoGpuProgramPtr& GetProgram() const { return m_pProgram; }
    // Empty when there is no program.
    OrvoString GetProgramName() const;
    const OrvoGpuProgramParametersSharedPtr& GetParameters() const { return m_pParameters; }
    void SetParameters(const OrvoGpuProgramParametersSharedPtr& parameters) { m_pParameters = parameters; }
    void SetHardwareSupport(bool support);

private:
    OrvoGpuProgramPtr m_pProgram;
    OrvoGpuProgramParametersSharedPtr m_pParameters;
};
