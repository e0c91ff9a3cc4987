function u = plate_shell_solve(K, F, fixed, prescribed)
  % Solves K u = F with the DOFs `fixed` held at `prescribed` (zero when left out).
  if nargin < 4
    prescribed = zeros(numel(fixed), 1);
  end
  u = zeros(rows(K), 1);
  u(fixed) = prescribed;
  free = setdiff(1:rows(K), fixed);
  u(free) = K(free, free) \ (F(free) - K(free, fixed) * u(fixed));
end
