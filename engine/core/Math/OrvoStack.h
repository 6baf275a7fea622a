#pragma once

// The three state stacks of the render pass: transforms, colours and render states.
//
// While the scene is drawn each renderable pushes its transform, colour and render states and
// pops them after its children; the top of each stack is what the renderer applies. Each item
// type has one current stack, through which code that was not handed a stack reaches the one
// in use. Overflow and underflow are absorbed: a full stack keeps its top at the last item, an
// empty one at the first.
//
// A stack that gets memory for neither its items nor a single one is reported and stays empty
// (capacity 0): pushes and pops do nothing, and its top is a spare item that reads as the
// default and forgets what is written to it.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoRenderState.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoMat4.h"

template <class T>
class ORVO_EXPORT OrvoStack {
public:
    // A capacity of 0 is taken as 1, so that the stack always has a top item. The first stack
    // of its type becomes the current one.
    explicit OrvoStack(unsigned int capacity);
    // Two stacks never share one item array.
    OrvoStack(const OrvoStack&) = delete;
    OrvoStack& operator=(const OrvoStack&) = delete;
    // Frees the items; the current stack pointer is cleared if it pointed here.
    ~OrvoStack();

    // At the last item the top stays where it is; the top never goes below the first item.
    void Push() {
        if (m_nTop + 1 >= m_nCapacity) {
            m_nTop = m_nCapacity > 0 ? m_nCapacity - 1 : 0;
            return;
        }
        ++m_nTop;
        m_pItems[m_nTop] = m_pItems[m_nTop - 1];
    }
    void Pop() {
        if (m_nTop > 0) --m_nTop;
    }
    T& GetTop() { return m_pItems != nullptr ? m_pItems[m_nTop] : Spare(); }
    const T& GetTop() const { return m_pItems != nullptr ? m_pItems[m_nTop] : Spare(); }
    void GetTop(T& out) const { out = GetTop(); }
    void SetTop(const T& item) { GetTop() = item; }
    void SetTopDefault() { GetTop() = ms_Default; }

    int GetCapacity() const { return m_nCapacity; }
    int GetTopIndex() const { return m_nTop; }

    static OrvoStack* GetCurrent() { return ms_pCurrent; }
    static void SetCurrent(OrvoStack* stack) { ms_pCurrent = stack; }

    static OrvoStack* ms_pCurrent;
    static T ms_Default;

protected:
    // The top of an empty stack: the default again at every call.
    static T& Spare();

    int32_t m_nCapacity;
    int32_t m_nTop;
    T* m_pItems;
};

// One instance of each stack's statics for the whole process, in the engine core.
extern template class OrvoStack<OrvoMat4A16>;
extern template class OrvoStack<OrvoColor>;
extern template class OrvoStack<OrvoRenderState>;

class ORVO_EXPORT OrvoMatrixStack : public OrvoStack<OrvoMat4A16> {
public:
    explicit OrvoMatrixStack(unsigned int capacity = 256);

    using OrvoStack<OrvoMat4A16>::GetTop;
    using OrvoStack<OrvoMat4A16>::SetTop;
    void GetTop(OrvoMat4& out) const;
    void SetTop(const OrvoMat4& matrix);

    // top = M x top: M acts first, then the transform already on the stack.
    void MultMatrix(const OrvoMat4A16& matrix);
    void MultMatrix(const OrvoMat4& matrix);
    // top = top x M: M acts after the transform already on the stack.
    void WMultMatrix(const OrvoMat4A16& matrix);
    void WMultMatrix(const OrvoMat4& matrix);
};

class ORVO_EXPORT OrvoColorStack : public OrvoStack<OrvoColor> {
public:
    explicit OrvoColorStack(unsigned int capacity = 256);

    // Multiplies the top colour by c channel by channel.
    void MultColor(const OrvoColor& color);
};

class ORVO_EXPORT OrvoRenderStateStack : public OrvoStack<OrvoRenderState> {
public:
    explicit OrvoRenderStateStack(unsigned int capacity = 256);
};
