// Precompiled header for the core library: the heavy third-party headers only.
#pragma once
#include <Ogre.h>
#include <tinyxml.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
