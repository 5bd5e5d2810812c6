cbuffer Big
{
    float4 many[5000];
};
float4 VS(float3 p : POSITION) : SV_Position { return float4(p, 1); }
float4 PS(float4 position : SV_Position) : SV_Target { return many[(int)position.x]; }
technique10 Tech
{
    pass P0
    {
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetPixelShader(CompileShader(ps_4_0, PS()));
    }
}
