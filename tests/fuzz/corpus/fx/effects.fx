// The one effect every drawable of the show compiles: positions are world
// positions taken to clip space by WVP, pixels come from DiffuseMap.

matrix WVP;
Texture2D DiffuseMap;

// Wrap addressing: the floor repeats its texture across the quad.
SamplerState LinearWrap
{
    Filter = MIN_MAG_MIP_LINEAR;
    AddressU = Wrap;
    AddressV = Wrap;
    AddressW = Wrap;
};

struct VSInput
{
    float3 position : POSITION;
    float2 texCoord : TEXCOORD;
};

struct PSInput
{
    float4 position : SV_POSITION;
    float2 texCoord : TEXCOORD;
};

PSInput VS(VSInput input)
{
    PSInput output;
    output.position = mul(float4(input.position, 1.0f), WVP);
    output.texCoord = input.texCoord;
    return output;
}

float4 PS(PSInput input) : SV_Target
{
    return DiffuseMap.Sample(LinearWrap, input.texCoord);
}

technique10 Tech
{
    pass P0
    {
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetGeometryShader(NULL);
        SetPixelShader(CompileShader(ps_4_0, PS()));
    }
}
