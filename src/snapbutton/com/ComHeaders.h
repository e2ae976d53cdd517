#pragma once

// The DirectShow headers as the library needs them.
#define STRSAFE_NO_DEPRECATE
#include <dshow.h>
#include <objbase.h>
#include <oleauto.h>
#include <windows.h>
