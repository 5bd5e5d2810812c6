// The one effect every drawable of the show compiles: positions are world
// positions taken to clip space by WVP, pixels come from DiffuseMap.
//
// Two kinds of picture come through here. Surfaces (the cubes, the floor) have
// some light in their texture's corner and are drawn exactly as sampled.
// Lights (the glows and the star) are drawn additively as whole squares with
// depth writes on, and their textures are black at the corners. A light's
// square must not hide the lights drawn after it, so its pixel shader drops
// the black part and writes a depth
// of its own: a glow's lies just in front of the far plane, behind every
// surface; the star's, alone in its scene, lets its fainter parts yield.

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
    float2 texCoord : TEXCOORD0;
    float worldZ : TEXCOORD1;
};

struct PSOutput
{
    float4 colour : SV_Target;
    float depth : SV_Depth;
};

// Below this a light's texel is dropped: two steps of an 8-bit channel.
static const float DarkLevel = 2.0f / 255.0f;
// Depth span of one glow colour. The four lie in [1 - 4 * BandDepth, 1),
// behind any surface nearer than about 60 units.
static const float BandDepth = 0.004f;

PSInput VS(VSInput input)
{
    PSInput output;
    output.position = mul(float4(input.position, 1.0f), WVP);
    output.texCoord = input.texCoord;
    output.worldZ = input.position.z;
    return output;
}

float Brightest(float3 c)
{
    return max(c.r, max(c.g, c.b));
}

// The first scene's emitters draw amber, blue, magenta and green glows, in
// this order, each by falling world z. Giving each colour its own depth band,
// later emitters nearer, and inside a band smaller z nearer, lets every glow
// pass the depth test against the glows drawn before it: they add up.
float BandOf(float3 mean)
{
    float band = 0.0f; // amber
    if (mean.b > mean.g)
        band = 2.0f; // magenta
    if (mean.b >= mean.r)
        band = 1.0f; // blue
    if (mean.g >= mean.r && mean.g >= mean.b)
        band = 3.0f; // green
    return band;
}

PSOutput PS(PSInput input)
{
    PSOutput output;
    float4 texel = DiffuseMap.Sample(LinearWrap, input.texCoord);
    output.colour = texel;
    output.depth = input.position.z;

    float3 corner = DiffuseMap.SampleLevel(LinearWrap, float2(0.0f, 0.0f), 0.0f).rgb;
    if (Brightest(corner) < 0.5f / 255.0f)
    {
        float light = Brightest(texel.rgb);
        // What alpha-to-coverage would drop at alpha 0; gone before the work below.
        if (light <= DarkLevel)
            discard;
        // A light's colour is that of its whole texture: the last mip level.
        float3 mean = DiffuseMap.SampleLevel(LinearWrap, float2(0.5f, 0.5f), 16.0f).rgb;
        float nearness = 1.0f - input.position.z;
        if (Brightest(mean) - min(mean.r, min(mean.g, mean.b)) < 0.5f * Brightest(mean))
        {
            // The finale's white star, alone in its scene. Its square dims
            // what lies behind it, so where it is much fainter than what is
            // there already it yields, unless it is much nearer.
            output.depth = 1.0f - nearness * (0.00001f + light * light * light);
        }
        else
        {
            // 0 to 1 as z falls, fine enough over the emitters' box.
            float drawnLater = 0.5f - atan(input.worldZ * 0.1f) * 0.31830988f;
            output.depth = 1.0f - BandDepth * (BandOf(mean) + drawnLater);
        }
    }
    return output;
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
