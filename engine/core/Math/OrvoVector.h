/*
 * Provides the engine's small float vectors and defines their short, frequent operations inline.
 * Value operators on OrvoVec3 and OrvoVec4 return the 16-byte aligned types, so a longer
 * expression moves on into the SSE operators after its first step, while compound assignments
 * change the object in place. The aligned types derive from the plain ones and convert implicitly
 * from them, so the two kinds mix freely in calls. No method is virtual: the static type of the
 * object or reference decides whether the plain or the SSE arithmetic runs. Indexing, pointer
 * access and the in-place views rely on the components lying next to each other from x on.
 */
#pragma once

// Vector value types. OrvoVec2, OrvoVec3 and OrvoVec4 compute in plain arithmetic, compound
// expressions being carried in double and rounded once per stored component; OrvoVec3A16 and
// OrvoVec4A16 are the same vectors on 16-byte boundaries, computed four lanes at a time.
//
// Default constructors leave the components uninitialised, like built-in floats.

#include <xmmintrin.h>

#include <cstddef>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Math/OrvoMath.h"

// Names are enough here: the classes below use these types just as return types, references and
// static members, which may be declared while a type is still incomplete.
class OrvoVec3A16;
class OrvoVec4A16;
class OrvoMat3;
class OrvoAngles;
class OrvoString;

// This type has no aligned counterpart, so its operators return OrvoVec2 itself.
class ORVO_EXPORT OrvoVec2 {
public:
    // The order matters: operator[] and ToFloatPtr step through memory from x.
    float x, y;

    OrvoVec2() = default;
    constexpr OrvoVec2(float x_, float y_) : x(x_), y(y_) {}

    void Set(float x_, float y_) {
        x = x_;
        y = y_;
    }
    void Zero() { x = y = 0.0f; }

    // The index is not checked; it must be 0 or 1.
    float operator[](int index) const { return (&x)[index]; }
    float& operator[](int index) { return (&x)[index]; }
    const float* ToFloatPtr() const { return &x; }
    float* ToFloatPtr() { return &x; }

    OrvoVec2 operator-() const { return OrvoVec2(-x, -y); }
    OrvoVec2 operator+(const OrvoVec2& b) const { return OrvoVec2(x + b.x, y + b.y); }
    OrvoVec2 operator-(const OrvoVec2& b) const { return OrvoVec2(x - b.x, y - b.y); }
    OrvoVec2 operator*(float s) const { return OrvoVec2(x * s, y * s); }
    OrvoVec2 operator/(float s) const;
    // The right operand selects the meaning of *: a float scales, a vector gives the dot product,
    // so (1, 2) * (3, 4) is 3 + 8 = 11.
    float operator*(const OrvoVec2& b) const {
        return static_cast<float>(static_cast<double>(x) * b.x + static_cast<double>(y) * b.y);
    }
    OrvoVec2& operator+=(const OrvoVec2& b);
    OrvoVec2& operator-=(const OrvoVec2& b);
    OrvoVec2& operator/=(const OrvoVec2& b);
    OrvoVec2& operator*=(float s);
    OrvoVec2& operator/=(float s);

    // Exact comparison: -0 equals 0, and a vector with a NaN component is not even equal to
    // itself.
    bool Compare(const OrvoVec2& b) const { return x == b.x && y == b.y; }
    bool Compare(const OrvoVec2& b, float epsilon) const;
    bool operator==(const OrvoVec2& b) const { return Compare(b); }
    bool operator!=(const OrvoVec2& b) const { return !Compare(b); }

    float Length() const;
    // The dot product of the vector with itself; it needs no root, which makes it the cheaper
    // choice for comparing lengths.
    float LengthSqr() const { return *this * *this; }
    float LengthFast() const;
    // Scales to unit length in place and returns the length the vector had before.
    float Normalize();
    float NormalizeFast();
    OrvoVec2& Truncate(float length);
    void Clamp(const OrvoVec2& min, const OrvoVec2& max);
    void SnapInt();
    void Snap();
    // The result goes into this vector; its former value is lost unless it is also passed as a or
    // b.
    void Lerp(const OrvoVec2& a, const OrvoVec2& b, float t);
    OrvoString ToString(int precision) const;

    static const OrvoVec2 ZERO;
    static const OrvoVec2 UNIT_X;
    static const OrvoVec2 UNIT_Y;
    static const OrvoVec2 NEGATIVE_UNIT_X;
    static const OrvoVec2 NEGATIVE_UNIT_Y;
    static const OrvoVec2 UNIT_SCALE;
};

// Twelve bytes without padding and with float alignment, so arrays of it are tightly packed. That
// is also why SSE code cannot load it as a whole vector.
class ORVO_EXPORT OrvoVec3 {
public:
    float x, y, z;

    OrvoVec3() = default;
    constexpr OrvoVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }
    void Zero() { x = y = z = 0.0f; }
    int GetDimension() const { return 3; }

    float operator[](int index) const { return (&x)[index]; }
    float& operator[](int index) { return (&x)[index]; }
    const float* ToFloatPtr() const { return &x; }
    float* ToFloatPtr() { return &x; }
    // A view of x and y in place, not a copy: it is valid as long as this vector lives, and writes
    // through the non-const version change it. It depends on both classes starting with x and y.
    const OrvoVec2& ToVec2() const { return *reinterpret_cast<const OrvoVec2*>(this); }
    OrvoVec2& ToVec2() { return *reinterpret_cast<OrvoVec2*>(this); }

    // The aligned class is not complete at this point, so these operators are declared here and
    // defined inline further down.
    OrvoVec3A16 operator-() const;
    OrvoVec3A16 operator+(const OrvoVec3& b) const;
    OrvoVec3A16 operator-(const OrvoVec3& b) const;
    OrvoVec3A16 operator*(float s) const;
    OrvoVec3A16 operator/(float s) const;
    // The products and their sum are formed in double and rounded once, so this can differ in the
    // last bits from the dot product of OrvoVec3A16, which adds in float.
    float operator*(const OrvoVec3& b) const {
        return static_cast<float>(static_cast<double>(x) * b.x + static_cast<double>(y) * b.y +
                                  static_cast<double>(z) * b.z);
    }
    OrvoVec3& operator+=(const OrvoVec3& b);
    OrvoVec3& operator-=(const OrvoVec3& b);
    OrvoVec3& operator/=(const OrvoVec3& b);
    OrvoVec3& operator*=(float s);
    OrvoVec3& operator/=(float s);

    bool Compare(const OrvoVec3& b) const { return x == b.x && y == b.y && z == b.z; }
    bool Compare(const OrvoVec3& b, float epsilon) const;
    bool operator==(const OrvoVec3& b) const { return Compare(b); }
    bool operator!=(const OrvoVec3& b) const { return !Compare(b); }

    float Length() const;
    float LengthSqr() const { return *this * *this; }
    float LengthFast() const;
    float Normalize();
    float NormalizeFast();
    OrvoVec3& Truncate(float length);
    void Clamp(const OrvoVec3& min, const OrvoVec3& max);
    void SnapInt();
    void Snap();
    void Lerp(const OrvoVec3& a, const OrvoVec3& b, float t);
    // Interpolates along the arc between two unit vectors, where Lerp follows the straight line
    // and shortens the vector on the way.
    void SLerp(const OrvoVec3& a, const OrvoVec3& b, float t);
    OrvoString ToString(int precision) const;

    // The version with two operands stores a x b in this vector; the one below leaves both
    // operands alone and returns the product.
    OrvoVec3& Cross(const OrvoVec3& a, const OrvoVec3& b);
    OrvoVec3A16 Cross(const OrvoVec3& b) const;
    void OrthogonalBasis(OrvoVec3& first, OrvoVec3& second) const;
    void NormalVectors(OrvoVec3& first, OrvoVec3& second) const;
    // Removes the component along normal, which should have unit length. With a scale other than 1
    // that component is multiplied by scale when negative and divided by it otherwise, so scale
    // must not be 0.
    void ProjectOntoPlane(const OrvoVec3& normal, float scale = 1.0f);
    // Returns false, with the vector unchanged, when it is too close to the normal's direction for
    // the tolerance.
    bool ProjectAlongPlane(const OrvoVec3& normal, float tolerance, float scale = 1.0f);
    void ProjectSelfOntoSphere(float radius);
    bool FixDenormals();
    bool FixDegenerateNormal();

    // Degrees; +z is forward and y is up.
    float ToYaw() const;
    // Positive pitch looks down: 90 is straight down, 270 straight up.
    float ToPitch() const;
    OrvoAngles ToAngles() const;
    OrvoMat3 ToMat3() const;

    // The constants have the aligned type, so they enter SSE operators without a conversion.
    static const OrvoVec3A16 ZERO;
    static const OrvoVec3A16 UNIT_X;
    static const OrvoVec3A16 UNIT_Y;
    static const OrvoVec3A16 UNIT_Z;
    static const OrvoVec3A16 NEGATIVE_UNIT_X;
    static const OrvoVec3A16 NEGATIVE_UNIT_Y;
    static const OrvoVec3A16 NEGATIVE_UNIT_Z;
    static const OrvoVec3A16 UNIT_SCALE;
};

// w is a full component here: it takes part in dot products, lengths and comparisons.
class ORVO_EXPORT OrvoVec4 {
public:
    float x, y, z, w;

    OrvoVec4() = default;
    constexpr OrvoVec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    void Set(float x_, float y_, float z_, float w_) {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }
    void Zero() { x = y = z = w = 0.0f; }

    float operator[](int index) const { return (&x)[index]; }
    float& operator[](int index) { return (&x)[index]; }
    const float* ToFloatPtr() const { return &x; }
    float* ToFloatPtr() { return &x; }
    const OrvoVec2& ToVec2() const { return *reinterpret_cast<const OrvoVec2*>(this); }
    OrvoVec2& ToVec2() { return *reinterpret_cast<OrvoVec2*>(this); }
    // Views x, y and z in place; w is skipped, not divided out.
    const OrvoVec3& ToVec3() const { return *reinterpret_cast<const OrvoVec3*>(this); }
    OrvoVec3& ToVec3() { return *reinterpret_cast<OrvoVec3*>(this); }

    OrvoVec4A16 operator-() const;
    OrvoVec4A16 operator+(const OrvoVec4& b) const;
    OrvoVec4A16 operator-(const OrvoVec4& b) const;
    OrvoVec4A16 operator*(float s) const;
    OrvoVec4A16 operator/(float s) const;
    float operator*(const OrvoVec4& b) const {
        return static_cast<float>(static_cast<double>(x) * b.x + static_cast<double>(y) * b.y +
                                  static_cast<double>(z) * b.z + static_cast<double>(w) * b.w);
    }
    OrvoVec4& operator+=(const OrvoVec4& b);
    OrvoVec4& operator-=(const OrvoVec4& b);
    OrvoVec4& operator/=(const OrvoVec4& b);
    OrvoVec4& operator*=(float s);
    OrvoVec4& operator/=(float s);

    bool Compare(const OrvoVec4& b) const { return x == b.x && y == b.y && z == b.z && w == b.w; }
    bool Compare(const OrvoVec4& b, float epsilon) const;
    bool operator==(const OrvoVec4& b) const { return Compare(b); }
    bool operator!=(const OrvoVec4& b) const { return !Compare(b); }

    float Length() const;
    float LengthSqr() const { return *this * *this; }
    float Normalize();
    float NormalizeFast();
    void Lerp(const OrvoVec4& a, const OrvoVec4& b, float t);
    OrvoString ToString(int precision) const;

    static const OrvoVec4A16 ZERO;
    static const OrvoVec4A16 UNIT_X;
    static const OrvoVec4A16 UNIT_Y;
    static const OrvoVec4A16 UNIT_Z;
    static const OrvoVec4A16 UNIT_W;
    static const OrvoVec4A16 NEGATIVE_UNIT_X;
    static const OrvoVec4A16 NEGATIVE_UNIT_Y;
    static const OrvoVec4A16 NEGATIVE_UNIT_Z;
    static const OrvoVec4A16 NEGATIVE_UNIT_W;
    static const OrvoVec4A16 UNIT_SCALE;
};

// An OrvoVec3 followed by a fourth lane that is computed along and carries no meaning.
class ORVO_EXPORT __attribute__((aligned(16))) OrvoVec3A16 : public OrvoVec3 {
public:
    // Follows z directly, at offset 12, so a four-float load from x takes in x, y, z and w.
    float w;

    OrvoVec3A16() = default;
    constexpr OrvoVec3A16(float x_, float y_, float z_) : OrvoVec3(x_, y_, z_), w(0.0f) {}
    constexpr OrvoVec3A16(float x_, float y_, float z_, float w_) : OrvoVec3(x_, y_, z_), w(w_) {}
    // Not explicit on purpose of use: a plain vector can be passed where an aligned one is
    // expected, and arrives as a copy with w = 0.
    constexpr OrvoVec3A16(const OrvoVec3& v) : OrvoVec3(v), w(0.0f) {}
    OrvoVec3A16(const OrvoVec3A16& v) = default;
    OrvoVec3A16& operator=(const OrvoVec3A16& v) = default;
    // Copies x, y and z and leaves w as it was, whereas the converting constructor sets it to 0.
    OrvoVec3A16& operator=(const OrvoVec3& v) {
        OrvoVec3::operator=(v);
        return *this;
    }

    // Heap instances come from the engine's 16-byte aligned blocks.
    ORVO_HEAP16_OPERATORS

    __m128 Load() const { return _mm_load_ps(&x); }
    // The aligned store faults on an address that is not a multiple of 16, so memory for these
    // objects must keep the class's alignment.
    void Store(__m128 v) { _mm_store_ps(&x, v); }
    // r starts uninitialised, which does no harm because Store fills its four lanes.
    static OrvoVec3A16 From(__m128 v) {
        OrvoVec3A16 r;
        r.Store(v);
        return r;
    }

    // Flips the sign bit of each lane, so 0 becomes -0, just as unary minus does in the plain
    // type.
    OrvoVec3A16 operator-() const { return From(_mm_xor_ps(Load(), _mm_set1_ps(-0.0f))); }
    OrvoVec3A16 operator+(const OrvoVec3A16& b) const { return From(_mm_add_ps(Load(), b.Load())); }
    OrvoVec3A16 operator-(const OrvoVec3A16& b) const { return From(_mm_sub_ps(Load(), b.Load())); }
    OrvoVec3A16 operator*(float s) const { return From(_mm_mul_ps(Load(), _mm_set1_ps(s))); }
    OrvoVec3A16 operator/(float s) const;
    // Dot product of x, y and z; the fourth lane plays no part.
    float operator*(const OrvoVec3A16& b) const { return x * b.x + y * b.y + z * b.z; }
    OrvoVec3A16& operator+=(const OrvoVec3A16& b);
    // Takes a plain operand without first making an aligned copy; it is put together from its
    // three floats and leaves w unchanged.
    OrvoVec3A16& operator+=(const OrvoVec3& b);
    OrvoVec3A16& operator-=(const OrvoVec3A16& b);
    OrvoVec3A16& operator-=(const OrvoVec3& b);
    // Multiplies component by component, while operator* between two vectors is the dot product.
    OrvoVec3A16& operator*=(const OrvoVec3& b);
    OrvoVec3A16& operator/=(const OrvoVec3A16& b);
    OrvoVec3A16& operator/=(const OrvoVec3& b);
    OrvoVec3A16& operator*=(float s);
    OrvoVec3A16& operator/=(float s);

    float Length() const;
    // Uses this class's own dot product. Called through an OrvoVec3 reference, the base version
    // runs instead and sums in double.
    float LengthSqr() const { return *this * *this; }
    // No estimate is used here, so the result is the same as that of Length.
    float LengthFast() const { return Length(); }
    float Normalize();
    float NormalizeFast();

    OrvoVec3A16& Cross(const OrvoVec3A16& a, const OrvoVec3A16& b);
    OrvoVec3A16 Cross(const OrvoVec3A16& b) const;
};

// Adds no field to OrvoVec4, just the alignment and the SSE operators.
class ORVO_EXPORT __attribute__((aligned(16))) OrvoVec4A16 : public OrvoVec4 {
public:
    OrvoVec4A16() = default;
    constexpr OrvoVec4A16(float x_, float y_, float z_, float w_) : OrvoVec4(x_, y_, z_, w_) {}
    constexpr OrvoVec4A16(const OrvoVec4& v) : OrvoVec4(v) {}
    OrvoVec4A16(const OrvoVec4A16& v) = default;
    OrvoVec4A16& operator=(const OrvoVec4A16& v) = default;
    // Unlike the three-component version, this copies w too, as the base class holds it.
    OrvoVec4A16& operator=(const OrvoVec4& v) {
        OrvoVec4::operator=(v);
        return *this;
    }

    // Heap instances come from the engine's 16-byte aligned blocks.
    ORVO_HEAP16_OPERATORS

    __m128 Load() const { return _mm_load_ps(&x); }
    void Store(__m128 v) { _mm_store_ps(&x, v); }
    static OrvoVec4A16 From(__m128 v) {
        OrvoVec4A16 r;
        r.Store(v);
        return r;
    }

    OrvoVec4A16 operator-() const { return From(_mm_xor_ps(Load(), _mm_set1_ps(-0.0f))); }
    OrvoVec4A16 operator+(const OrvoVec4A16& b) const { return From(_mm_add_ps(Load(), b.Load())); }
    OrvoVec4A16 operator-(const OrvoVec4A16& b) const { return From(_mm_sub_ps(Load(), b.Load())); }
    OrvoVec4A16 operator*(float s) const { return From(_mm_mul_ps(Load(), _mm_set1_ps(s))); }
    OrvoVec4A16 operator/(float s) const;
    // Summed in float from left to right, where OrvoVec4 sums in double.
    float operator*(const OrvoVec4A16& b) const { return x * b.x + y * b.y + z * b.z + w * b.w; }
    OrvoVec4A16& operator+=(const OrvoVec4A16& b);
    OrvoVec4A16& operator+=(const OrvoVec4& b);
    OrvoVec4A16& operator-=(const OrvoVec4A16& b);
    OrvoVec4A16& operator-=(const OrvoVec4& b);
    OrvoVec4A16& operator/=(const OrvoVec4A16& b);
    OrvoVec4A16& operator/=(const OrvoVec4& b);
    OrvoVec4A16& operator*=(float s);
    OrvoVec4A16& operator/=(float s);

    float Length() const;
    float LengthSqr() const { return *this * *this; }
    float Normalize();
    float NormalizeFast();
};

// ToFloatPtr, the in-place views and the four-float loads depend on these sizes; a new member or a
// virtual method would break them, and the build stops here instead.
static_assert(sizeof(OrvoVec3) == 12 && sizeof(OrvoVec4) == 16, "vectors are packed floats");
// A size equal to the alignment keeps each element of an array on its own 16-byte boundary.
static_assert(sizeof(OrvoVec3A16) == 16 && alignof(OrvoVec3A16) == 16, "aligned vector layout");
static_assert(sizeof(OrvoVec4A16) == 16 && alignof(OrvoVec4A16) == 16, "aligned vector layout");

// Value operators of the plain types return the aligned types.

inline OrvoVec3A16 OrvoVec3::operator-() const {
    return OrvoVec3A16(-x, -y, -z);
}
inline OrvoVec3A16 OrvoVec3::operator+(const OrvoVec3& b) const {
    return OrvoVec3A16(x + b.x, y + b.y, z + b.z);
}
inline OrvoVec3A16 OrvoVec3::operator-(const OrvoVec3& b) const {
    return OrvoVec3A16(x - b.x, y - b.y, z - b.z);
}
inline OrvoVec3A16 OrvoVec3::operator*(float s) const {
    return OrvoVec3A16(x * s, y * s, z * s);
}
inline OrvoVec3A16 OrvoVec3::operator/(float s) const {
    // The same arithmetic as operator/=, so a / s and a /= s agree in x, y and z.
    const double r = 1.0 / static_cast<double>(s);
    return OrvoVec3A16(static_cast<float>(x * r), static_cast<float>(y * r), static_cast<float>(z * r));
}

inline OrvoVec4A16 OrvoVec4::operator-() const {
    return OrvoVec4A16(-x, -y, -z, -w);
}
inline OrvoVec4A16 OrvoVec4::operator+(const OrvoVec4& b) const {
    return OrvoVec4A16(x + b.x, y + b.y, z + b.z, w + b.w);
}
inline OrvoVec4A16 OrvoVec4::operator-(const OrvoVec4& b) const {
    return OrvoVec4A16(x - b.x, y - b.y, z - b.z, w - b.w);
}
inline OrvoVec4A16 OrvoVec4::operator*(float s) const {
    return OrvoVec4A16(x * s, y * s, z * s, w * s);
}
inline OrvoVec4A16 OrvoVec4::operator/(float s) const {
    const double r = 1.0 / static_cast<double>(s);
    return OrvoVec4A16(static_cast<float>(x * r), static_cast<float>(y * r), static_cast<float>(z * r),
                       static_cast<float>(w * r));
}

// The product of two floats is exact in double, which protects the differences when the operands
// are almost parallel. The x axis crossed with the y axis gives (0, 0, 1).
inline OrvoVec3A16 OrvoVec3::Cross(const OrvoVec3& b) const {
    return OrvoVec3A16(static_cast<float>(static_cast<double>(y) * b.z - static_cast<double>(z) * b.y),
                       static_cast<float>(static_cast<double>(z) * b.x - static_cast<double>(x) * b.z),
                       static_cast<float>(static_cast<double>(x) * b.y - static_cast<double>(y) * b.x));
}

inline OrvoVec3& OrvoVec3::Cross(const OrvoVec3& a, const OrvoVec3& b) {
    // The product is complete in c before x is overwritten, so a or b may be this vector.
    const OrvoVec3A16 c = a.Cross(b);
    x = c.x;
    y = c.y;
    z = c.z;
    return *this;
}

inline float OrvoVec3::Length() const {
    const float d = LengthSqr();
    return d * OrvoMath::InvSqrt(d);
}

// For (3, 0, 4), d is 25 and r is 0.2: the vector becomes (0.6, 0, 0.8) and 5 is returned.
inline float OrvoVec3::Normalize() {
    const float d = LengthSqr();
    const float r = OrvoMath::InvSqrt(d);
    x *= r;
    y *= r;
    z *= r;
    return d * r;
}

inline OrvoVec3& OrvoVec3::operator+=(const OrvoVec3& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
}

inline OrvoVec3& OrvoVec3::operator-=(const OrvoVec3& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
}

inline OrvoVec3& OrvoVec3::operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

// Adds the fourth lanes as well, so w changes here, unlike with a plain operand.
inline OrvoVec3A16& OrvoVec3A16::operator+=(const OrvoVec3A16& b) {
    Store(_mm_add_ps(Load(), b.Load()));
    return *this;
}

inline OrvoVec3A16& OrvoVec3A16::operator-=(const OrvoVec3A16& b) {
    Store(_mm_sub_ps(Load(), b.Load()));
    return *this;
}

// Copies s into four lanes, so w is scaled too. Normalize and NormalizeFast apply their factor
// through this operator.
inline OrvoVec3A16& OrvoVec3A16::operator*=(float s) {
    Store(_mm_mul_ps(Load(), _mm_set1_ps(s)));
    return *this;
}

inline OrvoVec4A16& OrvoVec4A16::operator+=(const OrvoVec4A16& b) {
    Store(_mm_add_ps(Load(), b.Load()));
    return *this;
}

inline OrvoVec4A16& OrvoVec4A16::operator-=(const OrvoVec4A16& b) {
    Store(_mm_sub_ps(Load(), b.Load()));
    return *this;
}

// The scaling step of this class's Normalize and NormalizeFast; w is scaled as a true component.
inline OrvoVec4A16& OrvoVec4A16::operator*=(float s) {
    Store(_mm_mul_ps(Load(), _mm_set1_ps(s)));
    return *this;
}
