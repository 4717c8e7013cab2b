// The one-instance pattern every manager, screen, AI state and callback class uses:
// the constructor sets the global instance pointer, the destructor clears it.
#pragma once
#include <cassert>

namespace Tarvek
{

template <class T> class Singleton
{
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& getSingleton()
    {
        assert(sInstance && "instance not created");
        return *sInstance;
    }
    static T* getSingletonPtr() { return sInstance; }

protected:
    Singleton()
    {
        assert(!sInstance && "second instance");
        sInstance = static_cast<T*>(this);
    }
    ~Singleton() { sInstance = nullptr; }

private:
    static inline T* sInstance = nullptr;
};

} // namespace Tarvek
