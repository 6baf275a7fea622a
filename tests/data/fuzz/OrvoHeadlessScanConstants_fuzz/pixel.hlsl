float4 fogColor : register(c2);
float2 uv[4];
half4 main(float2 t : TEXCOORD0) : COLOR { return fogColor; }
