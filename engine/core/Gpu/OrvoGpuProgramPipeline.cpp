/*
 * Pairs a program with the parameter set it draws with. The name and handle overloads of
 * SetProgram only look a program up; the pointer overload alone decides whether a new parameter
 * set is made.
 */
#include "Gpu/OrvoGpuProgramPipeline.h"

#include "Gpu/OrvoGpuProgramManager.h"

OrvoGpuProgramPipeline::OrvoGpuProgramPipeline(const OrvoGpuProgramPipeline& source)
    : m_pProgram(source.m_pProgram), m_pParameters(source.m_pParameters) {}

void OrvoGpuProgramPipeline::SetProgram(const OrvoGpuProgramPtr& program, bool newParameters) {
    if (m_pProgram.Get() != program.Get()) m_pProgram = program;
    if (m_pProgram.IsNull()) return;  // nothing can make parameters
    // With newParameters false an existing set survives a change of program, along with the
    // constants in it.
    if (newParameters || m_pParameters.IsNull()) m_pParameters = m_pProgram->CreateParameters();
}

void OrvoGpuProgramPipeline::SetProgram(const OrvoString& name, bool newParameters) {
    OrvoGpuProgramManager* manager = OrvoGpuProgramManager::GetSingletonPtr();
    // Without a manager the empty pointer drops the current program and leaves the parameter set.
    SetProgram(manager ? OrvoGpuProgramPtr(manager->Get(name, OrvoString())) : OrvoGpuProgramPtr(),
               newParameters);
}

void OrvoGpuProgramPipeline::SetProgram(unsigned int handle, bool newParameters) {
    OrvoGpuProgramManager* manager = OrvoGpuProgramManager::GetSingletonPtr();
    SetProgram(manager ? OrvoGpuProgramPtr(manager->Get(handle)) : OrvoGpuProgramPtr(), newParameters);
}

OrvoString OrvoGpuProgramPipeline::GetProgramName() const {
    return m_pProgram.IsNull() ? OrvoString() : m_pProgram->GetName();
}

void OrvoGpuProgramPipeline::SetHardwareSupport(bool support) {
    if (!m_pProgram.IsNull()) m_pProgram->SetHardwareSupport(support);
}
