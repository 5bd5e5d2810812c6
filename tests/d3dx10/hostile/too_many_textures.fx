Texture2D Maps[129];
SamplerState Linear;
float4 VS(float3 p : POSITION) : SV_Position { return float4(p, 1); }
float4 PS(float4 position : SV_Position) : SV_Target
{
    return Maps[0].Sample(Linear, position.xy) + Maps[128].Sample(Linear, position.xy);
}
technique10 Tech
{
    pass P0
    {
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetPixelShader(CompileShader(ps_4_0, PS()));
    }
}
