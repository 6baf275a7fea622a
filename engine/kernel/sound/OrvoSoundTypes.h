#pragma once

// Value types shared by the sound layer and its exported interface.

#define ORVO_MAX_SE_DUP_NUM 15
#define ORVO_MAX_DS_LINEAR_VOLUME 255

enum ORVO_EDSGuid3DAlgorithm {
    E_DS3DALG_NO_VIRTUALIZATION = 0,
    E_DS3DALG_HRTF_FULL = 1,
    E_DS3DALG_HRTF_LIGHT = 2,
};

enum ORVO_E3DSndProcMode {
    E_DS3DMODE_DISABLE = 0,
    E_DS3DMODE_HEADRELATIVE = 1,
    E_DS3DMODE_NORMAL = 2,
};

struct ORVO_SVector {
    float x;
    float y;
    float z;
};

struct ORVO_SDS3DListenerFactor {
    float distance;
    float rolloff;
    float doppler;
};
