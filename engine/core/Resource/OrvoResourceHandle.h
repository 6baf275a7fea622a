#pragma once

// Typed handles of resources: a handle of a resource class made from a plain resource handle
// shares that handle's object and use count, so either kind of handle keeps the resource alive.

#include "Common/OrvoSharedPtr.h"
#include "Resource/OrvoResource.h"

template <class T>
class OrvoResourceHandleT : public OrvoSharedPtr<T> {
public:
    OrvoResourceHandleT() {}
    explicit OrvoResourceHandleT(T* resource) : OrvoSharedPtr<T>(resource) {}
    OrvoResourceHandleT(const OrvoResourceHandleT& other) : OrvoSharedPtr<T>(other) {}
    // Empty when the resource is not a T.
    OrvoResourceHandleT(const OrvoResourcePtr& resource) { shareResource(resource); }

    OrvoResourceHandleT& operator=(const OrvoResourceHandleT& other) {
        OrvoSharedPtr<T>::operator=(other);
        return *this;
    }
    OrvoResourceHandleT& operator=(const OrvoResourcePtr& resource) {
        if (static_cast<OrvoResource*>(this->m_pRep) == resource.Get()) return *this;
        this->SetNull();
        shareResource(resource);
        return *this;
    }

    // A plain resource handle sharing this handle's count.
    OrvoResourcePtr ToResource() const {
        Sharer sharer;
        sharer.Share(this->m_pRep, this->m_pUseCount);
        return OrvoResourcePtr(sharer);  // the copy shares the count too
    }

private:
    // Opens the protected sharing of the plain handle to typed handles.
    class Sharer : public OrvoResourcePtr {
    public:
        void Share(OrvoResource* resource, unsigned int* count) { ShareFrom(resource, count); }
    };

    void shareResource(const OrvoResourcePtr& resource) {
        T* typed = dynamic_cast<T*>(resource.Get());
        if (typed) this->ShareFrom(typed, resource.UseCountPtr());
    }
};
