// the transforms
float4x4 worldViewProj : register(c0);
uniform float4 lightDir;          /* follows c3 */
float4x3 bones[26] : register(c10);
static const float kScale = 2.0;
sampler2D diffuseMap;
#define SOMETHING 1
struct VS_OUT { float4 pos : POSITION; float4 col : COLOR0; };
float4 tint;
VS_OUT main(float4 pos : POSITION) { float4 local = pos; VS_OUT o; return o; }
float3 after;
