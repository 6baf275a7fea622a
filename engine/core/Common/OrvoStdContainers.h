#pragma once

// The standard containers on the engine heap. The engine core keeps its lists, maps and sets
// in these, so that what it holds is counted in the heap's statistics: the process-wide
// operator new, which a plain standard container uses, is not the engine's.

#include <functional>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Common/OrvoHeap.h"

template <class T>
using OrvoStdVector = std::vector<T, OrvoAllocator<T>>;

template <class T>
using OrvoStdList = std::list<T, OrvoAllocator<T>>;

template <class K, class V, class Less = std::less<K>>
using OrvoStdMap = std::map<K, V, Less, OrvoAllocator<std::pair<const K, V>>>;

template <class T, class Less = std::less<T>>
using OrvoStdSet = std::set<T, Less, OrvoAllocator<T>>;
