function [dN, jdet, w] = law_ref_derivatives(EC, X)
  % Physical shape derivatives of a volume element, computed afresh: dN(j, d, i) is dN_j/dx_d
  % at point i (inverse of the Jacobian [x_r; x_s; x_t]), jdet(i) its determinant, w(i) the
  % weight (fourth column of EC.w).
  [Nw, Nnode] = size(EC.Nr);
  dN = zeros(Nnode, 3, Nw); jdet = zeros(Nw, 1);
  for i = 1:Nw
    G = [EC.Nr(i, :); EC.Ns(i, :); EC.Nt(i, :)];   % 3 x Nnode, parametric
    J = G * X;                                        % rows: d x / d r, d x / d s, d x / d t
    jdet(i) = det(J);
    dN(:, :, i) = (J \ G).';
  end
  w = EC.w(:, 4);
end
