#include "Math/OrvoStack.h"

#include <xmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "Common/OrvoAssert.h"
#include "Common/OrvoCoreInit.h"
#include "Common/OrvoHeap.h"

template <class T>
OrvoStack<T>* OrvoStack<T>::ms_pCurrent = nullptr;

// The colour default is opaque white and the render-state default all zero by construction;
// the matrix default becomes the identity when the engine core is initialised.
template <class T>
T OrvoStack<T>::ms_Default;

namespace {

// Matrices take 16-byte-aligned blocks so that their rows load as whole vectors; the other
// items come from the engine allocator.
template <class T>
void* AllocateItems(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if constexpr (std::is_same_v<T, OrvoMat4A16>) {
        return bytes <= 0x7FFFFFFFu ? OrvoMem_Alloc16(static_cast<int>(bytes)) : nullptr;
    } else {
        return OrvoMem_AllocSize(bytes);
    }
}

template <class T>
void FreeItems(void* items) {
    if constexpr (std::is_same_v<T, OrvoMat4A16>) {
        OrvoMem_Free16(items);
    } else {
        OrvoMem_Free(items);
    }
}

}  // namespace

template <class T>
OrvoStack<T>::OrvoStack(unsigned int capacity)
    : m_nCapacity(capacity == 0 ? 1 : static_cast<int32_t>(capacity > 0x00FFFFFFu ? 0x00FFFFFFu : capacity)),
      m_nTop(0),
      m_pItems(nullptr) {
    // The matrix default is the identity only once the core is up; the items then come from
    // the engine heap as well.
    OrvoCore_Init();
    m_pItems = static_cast<T*>(AllocateItems<T>(static_cast<std::size_t>(m_nCapacity)));
    // A stack whose items could not be allocated still has one item to stand on, if it can get
    // that much.
    if (m_pItems == nullptr) {
        m_nCapacity = 1;
        m_pItems = static_cast<T*>(AllocateItems<T>(1));
    }
    if (m_pItems == nullptr) {
        m_nCapacity = 0;
        OrvoAssert::Report("m_pItems", "OrvoStack: no memory for the stack's items, the stack stays empty",
                           __FILE__, "OrvoStack::OrvoStack", __LINE__);
    }
    for (int32_t i = 0; i < m_nCapacity; ++i) {
        new (&m_pItems[i]) T();
    }
    if constexpr (std::is_same_v<T, OrvoMat4A16>) {
        // No item is left undefined: the matrices start as the default transform.
        for (int32_t i = 0; i < m_nCapacity; ++i) {
            m_pItems[i] = ms_Default;
        }
    }
    if (ms_pCurrent == nullptr) {
        ms_pCurrent = this;
    }
}

template <class T>
OrvoStack<T>::~OrvoStack() {
    for (int32_t i = 0; i < m_nCapacity; ++i) {
        m_pItems[i].~T();
    }
    FreeItems<T>(m_pItems);
    if (ms_pCurrent == this) {
        ms_pCurrent = nullptr;
    }
}

template <class T>
T& OrvoStack<T>::Spare() {
    alignas(16) static T spare;
    spare = ms_Default;
    return spare;
}

template class OrvoStack<OrvoMat4A16>;
template class OrvoStack<OrvoColor>;
template class OrvoStack<OrvoRenderState>;

namespace {

inline const float* Floats(const OrvoMat4& m) {
    return m.ToFloatPtr();
}
inline float* Floats(OrvoMat4& m) {
    return m.ToFloatPtr();
}

// result = a x b for aligned operands, each result row summed as
// ((a(i,0) b0 + a(i,1) b1) + a(i,2) b2) + a(i,3) b3, the order every 4x4 product of the
// engine uses, so that the stack's products agree with the matrices' own bit for bit. All
// rows of both operands are read before the result is written, so it may alias either.
void MultiplyAligned(const float* a, const float* b, float* result) {
    const __m128 b0 = _mm_load_ps(b);
    const __m128 b1 = _mm_load_ps(b + 4);
    const __m128 b2 = _mm_load_ps(b + 8);
    const __m128 b3 = _mm_load_ps(b + 12);
    __m128 rows[4];
    for (int i = 0; i < 4; ++i) {
        const float* ai = a + 4 * i;
        __m128 sum = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(ai[0]), b0), _mm_mul_ps(_mm_set1_ps(ai[1]), b1));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(ai[2]), b2));
        rows[i] = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(ai[3]), b3));
    }
    for (int i = 0; i < 4; ++i) {
        _mm_store_ps(result + 4 * i, rows[i]);
    }
}

bool IsAligned(const void* p) {
    return (reinterpret_cast<std::uintptr_t>(p) & 15u) == 0;
}

// An aligned view of any matrix: the matrix itself when it lies on a 16-byte boundary, else
// a copy of it.
class AlignedOperand {
public:
    explicit AlignedOperand(const OrvoMat4& m) {
        if (IsAligned(&m)) {
            m_pFloats = Floats(m);
        } else {
            const float* source = Floats(m);
            for (int i = 0; i < 16; ++i) {
                m_Scratch[i] = source[i];
            }
            m_pFloats = m_Scratch;
        }
    }
    const float* Get() const { return m_pFloats; }

private:
    alignas(16) float m_Scratch[16];
    const float* m_pFloats;
};

}  // namespace

OrvoMatrixStack::OrvoMatrixStack(unsigned int capacity) : OrvoStack<OrvoMat4A16>(capacity) {}

void OrvoMatrixStack::GetTop(OrvoMat4& out) const {
    const float* source = Floats(GetTop());
    float* dest = Floats(out);
    for (int i = 0; i < 16; ++i) {
        dest[i] = source[i];
    }
}

void OrvoMatrixStack::SetTop(const OrvoMat4& matrix) {
    const float* source = Floats(matrix);
    float* dest = Floats(GetTop());
    for (int i = 0; i < 16; ++i) {
        dest[i] = source[i];
    }
}

void OrvoMatrixStack::MultMatrix(const OrvoMat4A16& matrix) {
    float* top = Floats(GetTop());
    MultiplyAligned(Floats(matrix), top, top);
}

void OrvoMatrixStack::MultMatrix(const OrvoMat4& matrix) {
    const AlignedOperand m(matrix);
    float* top = Floats(GetTop());
    MultiplyAligned(m.Get(), top, top);
}

void OrvoMatrixStack::WMultMatrix(const OrvoMat4A16& matrix) {
    float* top = Floats(GetTop());
    MultiplyAligned(top, Floats(matrix), top);
}

void OrvoMatrixStack::WMultMatrix(const OrvoMat4& matrix) {
    const AlignedOperand m(matrix);
    float* top = Floats(GetTop());
    MultiplyAligned(top, m.Get(), top);
}

OrvoColorStack::OrvoColorStack(unsigned int capacity) : OrvoStack<OrvoColor>(capacity) {}

void OrvoColorStack::MultColor(const OrvoColor& color) {
    GetTop() *= color;
}

OrvoRenderStateStack::OrvoRenderStateStack(unsigned int capacity) : OrvoStack<OrvoRenderState>(capacity) {}
