# The package of the engine's Python modules. "halm.orvo" is the kernel library itself
# (orvo.so beside this file is the kernel's _orvo.so).
